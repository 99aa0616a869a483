#include "platform/text/TPrimaryShortcut.h"

#include "platform/text/CodePage.h"
#include "platform/text/PrimaryRanks.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uset.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

struct SetCloser {
    void operator()(USet* set) const { uset_close(set); }
};
using TSet = std::unique_ptr<USet, SetCloser>;

bool Holds(const UCollator* collator, UColAttribute attribute, UColAttributeValue value)
{
    UErrorCode status = U_ZERO_ERROR;
    return ucol_getAttribute(collator, attribute, &status) == value && U_SUCCESS(status);
}

// Whether the collator's settings keep a primary weight's say to itself.
bool KeepsPrimaryWeights(const UCollator* collator)
{
    return Holds(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE) &&
        Holds(collator, UCOL_NUMERIC_COLLATION, UCOL_OFF);
}

// Whether the collator puts scripts in an order of its own, or cannot say.
bool ReordersScripts(const UCollator* collator)
{
    UErrorCode status = U_ZERO_ERROR;
    return ucol_getReorderCodes(collator, nullptr, 0, &status) != 0 || U_FAILURE(status);
}

// The code page characters whose canonical decomposition begins, or ends, with each code point,
// in the order of the code points: a contraction may begin or end inside a precomposed character.
struct TDecompositionEnds {
    std::vector<std::pair<UChar32, unsigned char>> Firsts;
    std::vector<std::pair<UChar32, unsigned char>> Lasts;
};

TDecompositionEnds DecompositionEnds()
{
    TDecompositionEnds ends;
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    for (int byte = 1; byte < 256; ++byte) {
        const UChar character = AnsiCharToUnicode(static_cast<unsigned char>(byte));
        UChar decomposed[8];
        status = U_ZERO_ERROR;
        const int32_t length = nfd ? unorm2_normalize(nfd, &character, 1, decomposed, 8, &status) : 0;
        const auto code = static_cast<unsigned char>(byte);
        if (U_FAILURE(status) || length <= 0) {
            ends.Firsts.emplace_back(character, code);
            ends.Lasts.emplace_back(character, code);
            continue;
        }
        ends.Firsts.emplace_back(decomposed[0], code);
        ends.Lasts.emplace_back(decomposed[length - 1], code);
    }
    std::sort(ends.Firsts.begin(), ends.Firsts.end());
    std::sort(ends.Lasts.begin(), ends.Lasts.end());
    return ends;
}

// The code page characters whose decomposition begins (or ends) with the code point, of ends.
std::span<const std::pair<UChar32, unsigned char>>
CharactersWithEnd(const std::vector<std::pair<UChar32, unsigned char>>& ends, UChar32 code)
{
    const auto first =
        std::lower_bound(ends.begin(), ends.end(), code, [](const auto& end, UChar32 c) { return end.first < c; });
    auto last = first;
    while (last != ends.end() && last->first == code)
        ++last;
    return {first, last};
}

// Marks every two code page characters that, one after the other, meet inside one of the
// collator's contractions or mappings with a context (counting the precomposed characters by
// their decompositions): next to each other, such characters may take weights other than their
// own. False when the contractions cannot be read.
bool MarkContractingNeighbours(const UCollator* collator, std::array<std::bitset<256>, 256>& joins)
{
    TSet contractions(uset_openEmpty());
    UErrorCode status = U_ZERO_ERROR;
    ucol_getContractionsAndExpansions(collator, contractions.get(), nullptr, true, &status);
    if (U_FAILURE(status))
        return false;
    const TDecompositionEnds ends = DecompositionEnds();
    std::vector<UChar> text(256);
    for (int32_t item = 0; item < uset_getItemCount(contractions.get()); ++item) {
        UChar32 start = 0;
        UChar32 end = 0;
        status = U_ZERO_ERROR;
        const int32_t length = uset_getItem(contractions.get(), item, &start, &end, text.data(),
                                            static_cast<int32_t>(text.size()), &status);
        if (U_FAILURE(status))
            return false;
        // A contraction is at least two characters, so only strings count. A surrogate pair
        // meets no character of the code page.
        for (int32_t at = 0; at + 1 < length; ++at)
            for (const auto& [last, first] : CharactersWithEnd(ends.Lasts, text[at]))
                for (const auto& [begin, second] : CharactersWithEnd(ends.Firsts, text[at + 1]))
                    joins[first][second] = true;
    }
    return true;
}

// Whether a character is an ASCII letter or digit: common enough in texts that leaving every
// text with one of them to the key loop would cost a sort.
bool IsCommon(std::size_t byte)
{
    return byte < 0x80 && std::isalnum(static_cast<int>(byte));
}

} // namespace

// Each character's key is its primary ranks (PrimaryRanks.h); a collator whose code page has
// more than 255 weights of its own gets no keys.
bool TPrimaryShortcut::MakeKeys(const UCollator* collator)
{
    const std::optional<std::array<TCharacterRanks, 256>> ranks = CharacterPrimaryRanks(collator, MaxKeyWeights);
    if (!ranks)
        return false;
    for (std::size_t byte = 1; byte < 256; ++byte) {
        CharacterKey& key = FKeys[byte];
        for (const std::uint8_t rank : (*ranks)[byte])
            key.Ranks[key.Length++] = rank;
    }
    FHasKeys = true;
    return true;
}

// Marks the keys of the characters that may form a contraction with one before them, and gives
// the others of one weight their single ranks (the common ones too, where their pairs are found
// by their ranks).
void TPrimaryShortcut::MarkJoiningKeys()
{
    std::bitset<256> joinAfter;
    for (const std::bitset<256>& after : FJoins)
        joinAfter |= after;
    MarkRankPairs(joinAfter);
    for (std::size_t byte = 1; byte < 256; ++byte) {
        CharacterKey& key = FKeys[byte];
        if (key.Length == 1 && (!joinAfter[byte] || (FRankPairCount != 0 && IsCommon(byte))))
            FSingleRanks[byte] = key.Ranks[0];
        if (byte < 0x80)
            FByteRanks[byte] = FSingleRanks[byte];
        if (key.Length != 0 && joinAfter[byte])
            key.Length |= JoinsAfter;
    }
}

// Gives FRankPairs the ranks of the pairs whose second character is common and may form a
// contraction with the one before it (joinAfter), where there are such pairs and at most
// MaxRankPairs of them; FRankPairCount stays 0 otherwise. A pair with a character of no single
// rank needs none: the rank of 0 sends its texts to the key loop.
void TPrimaryShortcut::MarkRankPairs(const std::bitset<256>& joinAfter)
{
    std::vector<RankPair> pairs;
    for (std::size_t second = 1; second < 256; ++second) {
        if (!joinAfter[second] || !IsCommon(second))
            continue;
        for (std::size_t first = 1; first < 256; ++first) {
            if (!FJoins[first][second] || FKeys[first].Length != 1 || FKeys[second].Length != 1)
                continue;
            const RankPair pair{FKeys[first].Ranks[0], FKeys[second].Ranks[0]};
            if (std::none_of(pairs.begin(), pairs.end(), [pair](const RankPair& known) {
                    return known.First == pair.First && known.Second == pair.Second;
                }))
                pairs.push_back(pair);
        }
    }
    if (pairs.size() > MaxRankPairs)
        return;
    std::copy(pairs.begin(), pairs.end(), FRankPairs.begin());
    FRankPairCount = pairs.size();
}

// Runs of ASCII are found and copied eight bytes at a time; between them, nearly always, are
// letters of two bytes (those of Western European names).
std::size_t TPrimaryShortcut::ReadIntoCodePage(std::string_view text, char* bytes) const
{
    constexpr std::uint64_t Highs = 0x8080808080808080;
    constexpr std::size_t Word = sizeof(std::uint64_t);
    const auto* const utf8 = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t written = 0;
    std::size_t at = 0;
    while (at < size) {
        if (size - at >= Word) {
            std::uint64_t word;
            std::memcpy(&word, utf8 + at, Word);
            std::memcpy(bytes + written, &word, Word);
            const std::uint64_t high = word & Highs;
            // The ASCII bytes before the first that is not, in the text's order.
            const std::size_t ascii = high == 0              ? Word
                : std::endian::native == std::endian::little ? static_cast<std::size_t>(std::countr_zero(high)) / 8
                                                             : static_cast<std::size_t>(std::countl_zero(high)) / 8;
            at += ascii;
            written += ascii;
            if (ascii == Word)
                continue;
        } else if (utf8[at] < 0x80) {
            bytes[written++] = static_cast<char>(utf8[at++]);
            continue;
        }
        const TCharacter character = CharacterBeyondAscii(text, at);
        if (character.Code == Beyond)
            return NotInCodePage;
        bytes[written++] = static_cast<char>(character.Code);
        at += character.Length;
    }
    return written;
}

std::uint8_t* TPrimaryShortcut::WriteKeyOfEnd(std::string_view text, std::uint8_t* out, std::size_t from) const
{
    const TCode before = CodeBefore(text, from);
    if (before == Beyond)
        return nullptr;
    const std::string_view rest = text.substr(from);
    const auto previous = static_cast<unsigned char>(before);
    if (WriteSingleRanks(rest, out, previous, FByteRanks))
        return out + rest.size();
    return WriteKeyOfOtherText(rest, out, previous);
}

std::uint8_t* TPrimaryShortcut::WriteKeyOfOtherText(std::string_view text, std::uint8_t* out,
                                                    unsigned char before) const
{
    // An item's text, of at most 255 characters, fits on the stack.
    std::array<char, 256> stackBytes;
    std::string heapBytes;
    char* bytes = stackBytes.data();
    if (text.size() > stackBytes.size()) {
        heapBytes.resize(text.size());
        bytes = heapBytes.data();
    }
    const std::size_t length = ReadIntoCodePage(text, bytes);
    if (length == NotInCodePage)
        return nullptr;
    const std::string_view inCodePage(bytes, length);
    if (WriteSingleRanks(inCodePage, out, before, FSingleRanks))
        return out + length;
    return WriteKeyByCharacters(inCodePage, out, before);
}

std::uint8_t* TPrimaryShortcut::WriteKeyByCharacters(std::string_view text, std::uint8_t* out,
                                                     unsigned char before) const
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const CharacterKey characterKey = FKeys[byte];
        // The whole entry in one store: the byte after the ranks is overwritten by the next
        // character's, or lies past the key's end.
        std::memcpy(out, &characterKey, sizeof characterKey);
        std::size_t length = characterKey.Length;
        if (length - 1 >= MaxKeyWeights) {
            const unsigned char previous = at > 0 ? static_cast<unsigned char>(text[at - 1]) : before;
            length &= ~std::size_t{JoinsAfter};
            if (length == 0 || Joins(previous, byte))
                return nullptr;
        }
        out += length;
    }
    return out;
}

// Where each code page character beyond ASCII lies in UTF-8, for reading texts.
void TPrimaryShortcut::MapCodePage()
{
    for (unsigned byte = 0x80; byte < 256; ++byte) {
        const char16_t character = AnsiCharToUnicode(static_cast<unsigned char>(byte));
        if (character < FTwoByteCodes.size())
            FTwoByteCodes[character] = static_cast<std::uint8_t>(byte);
        else if (character >= 0x2000 && character - 0x2000u < FPunctuationCodes.size())
            FPunctuationCodes[character - 0x2000u] = static_cast<std::uint8_t>(byte);
    }
}

TPrimaryShortcut::TPrimaryShortcut(const UCollator* collator)
{
    MapCodePage();
    if (!KeepsPrimaryWeights(collator))
        return;
    if (!MarkContractingNeighbours(collator, FJoins))
        return;
    if (!MakeKeys(collator))
        return;
    // A character of one weight orders as its rank. Before JoinsAfter is added to the lengths.
    if (!ReordersScripts(collator))
        for (std::size_t byte = 1; byte < 256; ++byte)
            FWeight[byte] = FKeys[byte].Length == 1 ? FKeys[byte].Ranks[0] : 0;
    MarkJoiningKeys();
}
