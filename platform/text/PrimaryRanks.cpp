#include "platform/text/PrimaryRanks.h"

#include "platform/text/CodePage.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace {

// A text's first sort key level: its primary weights' bytes.
using TLevel = std::string;

// The bytes before the first level separator of the text's sort key. A sort key's levels are
// separated by 1 and it ends with 0; no byte of a weight is below 2.
std::optional<TLevel> PrimaryLevel(const UCollator* collator, std::u16string_view text)
{
    std::vector<std::uint8_t> key(64);
    const auto make = [&] {
        return ucol_getSortKey(collator, text.data(), static_cast<int32_t>(text.size()), key.data(),
                               static_cast<int32_t>(key.size()));
    };
    int32_t length = make();
    if (length > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<std::size_t>(length));
        length = make();
    }
    if (length <= 0 || length > static_cast<int32_t>(key.size()))
        return std::nullopt;
    const auto end = std::find_if(key.begin(), key.begin() + length, [](std::uint8_t byte) { return byte <= 1; });
    return TLevel(key.begin(), end);
}

// The characters of weights of their own, one for each such first level, in the levels' order.
struct TOwnWeight {
    TLevel Level;
    char16_t Character;
};

class RankReader {
public:
    RankReader(const UCollator* collator, std::vector<TOwnWeight> own, std::size_t maxRanks)
        : FCollator(collator), FOwn(std::move(own)), FMaxRanks(maxRanks)
    {
    }

    // The ranks of the characters of weights of their own whose string has level as its first
    // level; empty where there are none, at most FMaxRanks of them.
    TCharacterRanks RanksOf(const TLevel& level) const
    {
        const auto own = std::lower_bound(FOwn.begin(), FOwn.end(), level,
                                          [](const TOwnWeight& weight, const TLevel& l) { return weight.Level < l; });
        if (own != FOwn.end() && own->Level == level)
            return {RankAt(own)};
        std::u16string text;
        TCharacterRanks ranks;
        if (!Extend(text, ranks, TLevel(), level))
            ranks.clear();
        return ranks;
    }

private:
    std::uint8_t RankAt(std::vector<TOwnWeight>::const_iterator own) const
    {
        return static_cast<std::uint8_t>(1 + (own - FOwn.begin()));
    }

    // Adds characters to text (of first level level, the start of target) until its level is
    // target, trying at each place the characters whose level may come next there.
    bool Extend(std::u16string& text, TCharacterRanks& ranks, const TLevel& level, const TLevel& target) const
    {
        if (level == target)
            return true;
        if (ranks.size() == FMaxRanks)
            return false;
        for (auto own = FOwn.begin(); own != FOwn.end(); ++own) {
            if (!MayComeAt(own->Level, target, level.size()))
                continue;
            text.push_back(own->Character);
            ranks.push_back(RankAt(own));
            const std::optional<TLevel> longer = PrimaryLevel(FCollator, text);
            if (longer && longer->size() > level.size() && target.starts_with(*longer) &&
                Extend(text, ranks, *longer, target))
                return true;
            text.pop_back();
            ranks.pop_back();
        }
        return false;
    }

    // Whether a character's level may be written at place in target, after the levels before
    // it: whole, after a byte that ends the compression of a run of weights, or without the
    // first byte it shares with the weight before it. Only a guess to try: the sort key decides.
    static bool MayComeAt(const TLevel& own, const TLevel& target, std::size_t place)
    {
        if (place == 0)
            return own.size() < target.size() && target.starts_with(own);
        return target[place] == own[0] || (place + 1 < target.size() && target[place + 1] == own[0]) ||
            (own.size() > 1 && target[place] == own[1]);
    }

    const UCollator* FCollator;
    std::vector<TOwnWeight> FOwn;
    std::size_t FMaxRanks;
};

} // namespace

std::optional<std::array<TCharacterRanks, 256>> CharacterPrimaryRanks(const UCollator* collator, std::size_t maxRanks)
{
    std::array<TLevel, 256> levels;
    for (std::size_t byte = 1; byte < 256; ++byte) {
        const char16_t character = AnsiCharToUnicode(static_cast<unsigned char>(byte));
        if (u_getCombiningClass(character) != 0)
            continue;
        std::optional<TLevel> level = PrimaryLevel(collator, std::u16string_view(&character, 1));
        if (!level)
            return std::nullopt;
        levels[byte] = std::move(*level);
    }
    const auto beginsWithAnother = [&](const TLevel& level) {
        return std::any_of(levels.begin(), levels.end(), [&](const TLevel& other) {
            return !other.empty() && other.size() < level.size() && level.starts_with(other);
        });
    };
    std::vector<TOwnWeight> own;
    for (std::size_t byte = 1; byte < 256; ++byte)
        if (!levels[byte].empty() && !beginsWithAnother(levels[byte]))
            own.push_back({levels[byte], AnsiCharToUnicode(static_cast<unsigned char>(byte))});
    std::sort(own.begin(), own.end(), [](const TOwnWeight& a, const TOwnWeight& b) { return a.Level < b.Level; });
    own.erase(std::unique(own.begin(), own.end(),
                          [](const TOwnWeight& a, const TOwnWeight& b) { return a.Level == b.Level; }),
              own.end());
    if (own.size() > 255)
        return std::nullopt;
    const RankReader reader(collator, std::move(own), maxRanks);
    std::array<TCharacterRanks, 256> ranks;
    for (std::size_t byte = 1; byte < 256; ++byte)
        if (!levels[byte].empty())
            ranks[byte] = reader.RanksOf(levels[byte]);
    return ranks;
}
