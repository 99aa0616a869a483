#include "component/KeyBlock.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Item texts are this long at most, nearly always; the block grows for a longer one.
constexpr std::size_t MaxTextLength = 255;

} // namespace

KeyBlock::KeyBlock(std::span<const std::string* const> texts, const TPrimaryShortcut& shortcut)
{
    const std::string_view shared = SharedStart(texts, shortcut);
    FPlaces.resize(texts.size());
    FSharing.reserve(texts.size());
    // Most characters have one weight: a block of the texts' length mostly holds every key.
    std::size_t length = 0;
    for (const std::string* text : texts)
        length += text->size();
    if (!shared.empty())
        length -= std::min(length, shared.size() * texts.size());
    FBytes.resize(length + TPrimaryShortcut::MaxKeyWeights * MaxTextLength + ReadPastEnd);
    std::size_t used = 0;
    for (std::size_t slot = 0; slot < texts.size(); ++slot) {
        const std::string_view text = *texts[slot];
        const bool sharing = !shared.empty() && text.starts_with(shared);
        const std::size_t from = sharing ? shared.size() : 0;
        // Room for the longest key the text may have, and for reading past its end.
        const std::size_t room = used + TPrimaryShortcut::MaxKeyWeights * (text.size() - from) + ReadPastEnd;
        if (room > FBytes.size())
            FBytes.resize(std::max(room, 2 * FBytes.size()));
        std::uint8_t* const start = FBytes.data() + used;
        const std::uint8_t* const end = shortcut.WritePrimaryKey(text, start, from);
        if (!end) {
            FUnkeyed.push_back(static_cast<int>(slot));
            continue;
        }
        const auto keyLength = static_cast<std::size_t>(end - start);
        if (sharing || shared.empty())
            Place(FSharing, slot, used, keyLength);
        else
            PlaceWholeKey(slot, used, keyLength);
        used += keyLength;
    }
}

// The start that most texts share, when it has a key (empty otherwise): the texts that begin
// with it get keys from where it ends, as its key decides nothing among them, and every other
// text's key is set before or after all of theirs, or among them, by how it compares with the
// shared start's key. So a list of texts with a long start in common builds short keys, even
// when some texts begin otherwise. The start is what a text (the first or the middle one) shares
// with three in four of a sample of the others.
std::string_view KeyBlock::SharedStart(std::span<const std::string* const> texts, const TPrimaryShortcut& shortcut)
{
    constexpr std::size_t Samples = 32;
    // A shorter start is passed over as quickly as it is read.
    constexpr std::size_t Shortest = 16;
    if (texts.size() < 2)
        return {};
    std::string_view best;
    for (const std::size_t candidate : {std::size_t{0}, texts.size() / 2}) {
        const std::string_view text = *texts[candidate];
        std::array<std::size_t, Samples> shares{};
        for (std::size_t sample = 0; sample < Samples; ++sample) {
            const std::size_t other = (candidate + 1 + sample * (texts.size() - 1) / Samples) % texts.size();
            shares[sample] = TPrimaryShortcut::CommonPrefix(text, *texts[other]);
        }
        const auto quarter = shares.begin() + Samples / 4;
        std::nth_element(shares.begin(), quarter, shares.end());
        // Ending where a character ends, so that the texts' keys begin with one.
        std::size_t length = *quarter;
        while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
        if (length > best.size())
            best = text.substr(0, length);
    }
    if (best.size() < Shortest)
        return {};
    FSharedKey.resize(TPrimaryShortcut::MaxKeyWeights * best.size() + 1);
    const std::uint8_t* const end = shortcut.WritePrimaryKey(best, FSharedKey.data());
    if (!end) {
        FSharedKey.clear();
        return {};
    }
    FSharedKey.resize(static_cast<std::size_t>(end - FSharedKey.data()));
    return best;
}

// A key of a whole text that does not begin with the shared start: before every key that begins
// with the shared start's key, after all of them, or, when it begins so too, among them by what
// follows.
void KeyBlock::PlaceWholeKey(std::size_t slot, std::size_t start, std::size_t length)
{
    const std::size_t shared = FSharedKey.size();
    const std::size_t common = std::min(length, shared);
    const int order = common == 0 ? 0 : std::memcmp(FBytes.data() + start, FSharedKey.data(), common);
    if (order == 0 && length >= shared)
        Place(FSharing, slot, start + shared, length - shared);
    else if (order < 0 || (order == 0 && length < shared))
        Place(FBefore, slot, start, length);
    else
        Place(FAfter, slot, start, length);
}
