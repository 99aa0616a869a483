#pragma once
// A shortcut past the collation for lstrcmp and the sort: it decides most pairs of UTF-8 texts
// from the primary collation weights of the Windows-1252 code page's characters alone (nearly
// every character of a Western European name), read off a table made once from the collator,
// and leaves the rest to the collation itself.
//
// The invariant: it never contradicts ICU's collation at the identical level. Where it decides,
// it gives the order the collation gives; where it cannot be sure, it says undecided, and the
// collation decides. TPrimaryShortcutTest holds it to that: DecidesOnlyAsTheCollationDoes
// compares every pair it decides with the collation in sixteen locales, and
// LeavesToTheCollationWhatOneCharacterCannotDecide names the pairs it must leave.
//
// From where two texts first differ, as long as each character has exactly one primary weight of
// its own, the texts' primary weights can be read off character by character: the first two that
// differ decide the order (the primary level outranks every other), and a text whose weights run
// out first comes first. Where a character has no such weight, or stands next to a character it
// may form a contraction with, or where the primary weights agree to the end (texts that differ
// only in accents or case), the collation decides. So it does for a character beyond the code
// page and for the characters beside one.
//
// Which characters qualify, their weights and which neighbours may contract are read off the
// collator once, for the 255 characters of the code page. A collator whose settings let other
// characters change what a primary weight decides (variable characters shifted, numbers
// compared by value, scripts reordered) gets no shortcut. The same tables give whole texts keys
// of their primary weights, for a sort (WritePrimaryKey); reordered scripts leave the keys where
// the code page's weights keep the collation's order.
// Why it is there, and how it stands beside the sort's other fast paths: doc/sorting.md.

#include <unicode/ucol.h>

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

class TPrimaryShortcut {
public:
    // The order of two texts as far as the shortcut can tell it. Less, Same and Greater have the
    // values of the signs lstrcmp returns for them.
    enum class TOrder { Less = -1, Same = 0, Greater = 1, Undecided = 2 };

    explicit TPrimaryShortcut(const UCollator* collator);

    // A shortcut without tables, which costs nothing to make: it decides only that the same
    // bytes are the same text, leaving every other pair to the collation, and gives no keys.
    TPrimaryShortcut() = default;

    // The order of two texts in UTF-8: Same only for the same bytes, Undecided where the texts
    // need the collation. Only characters of the code page are read off the tables; a character
    // beyond it, and any code page character beside one (a combining mark may join it in a
    // contraction, as the Danish a with a ring above does), is left to the collation.
    TOrder Decide(std::string_view s1, std::string_view s2) const
    {
        std::size_t common = CommonPrefix(s1, s2);
        if (common == s1.size() && common == s2.size())
            return TOrder::Same;
        // From the start of the character in which the texts first differ: where the byte before
        // is ASCII, that is where they differ.
        TCode previous = common > 0 ? static_cast<unsigned char>(s1[common - 1]) : End;
        if (previous >= 0x80) {
            while (common > 0 && (IsContinuationAt(s1, common) || IsContinuationAt(s2, common)))
                --common;
            previous = common > 0 ? CodeBefore(s1, common) : End;
        }
        TCharacter character1 = CharacterAt(s1, common);
        TCharacter character2 = CharacterAt(s2, common);
        if (previous != End && (Joins(previous, character1.Code) || Joins(previous, character2.Code)))
            return TOrder::Undecided;
        std::size_t at1 = common;
        std::size_t at2 = common;
        for (;;) {
            const TCharacter next1 = CharacterAt(s1, at1 + character1.Length);
            const TCharacter next2 = CharacterAt(s2, at2 + character2.Length);
            const TOrder order = OrderOfCharacters(character1.Code, next1.Code, character2.Code, next2.Code);
            if (order != TOrder::Same)
                return order;
            at1 += character1.Length;
            at2 += character2.Length;
            character1 = next1;
            character2 = next2;
        }
    }

    // A character's weight for the shortcut, 0 when it has none; for tests.
    std::uint16_t Weight(unsigned char byte) const { return FWeight[byte]; }

    // Whether texts get primary keys at all under the collator's settings (see WritePrimaryKey).
    bool HasPrimaryKeys() const { return FHasKeys; }

    // The most bytes a character takes in a key: WritePrimaryKey needs room for this many for
    // each character of its text, and one more after them.
    static constexpr std::size_t MaxKeyWeights = 3;

    // Writes the primary key of the UTF-8 text's characters from byte from on at out, and returns
    // where it ends, or returns nullptr when they have none. A key is the text's primary weights,
    // each as one byte of its rank among the code page's weights (1 and up), so that two keys
    // compared byte by byte as unsigned, a key that begins another first, compare as the texts'
    // primary levels do: where two texts' keys differ, the collation orders them as their keys,
    // and texts whose keys are the same differ in accents, case or at the identical level only.
    // A text has a key when each of its characters is one of the code page's and has one to
    // MaxKeyWeights weights, each the weight of a character of the code page alone (ß has two in
    // the root collation, those of "s" and "s"; å, ä and ö in Swedish have one of their own,
    // after z's), and no two neighbours may form a contraction; a character beyond the code page
    // leaves its text without a key.
    //
    // from begins a character: the key is then the end of the whole text's key, the character
    // before from counted as the neighbour of the first.
    std::uint8_t* WritePrimaryKey(std::string_view text, std::uint8_t* out, std::size_t from = 0) const
    {
        if (!FHasKeys)
            return nullptr;
        if (from != 0)
            return WriteKeyOfEnd(text, out, from);
        // Most texts are of ASCII characters of one weight each that form no contraction with
        // the one before: their keys are a byte for a byte, written eight at a time without a
        // length to wait for, and a rank of 0 (or two neighbours of a pair of FRankPairs) tells
        // of a character that is not such, or of a byte beyond ASCII.
        if (WriteSingleRanks(text, out, 0, FByteRanks))
            return out + text.size();
        return WriteKeyOfOtherText(text, out, 0);
    }

    // How many bytes two texts share from their start, eight at a time.
    static std::size_t CommonPrefix(std::string_view s1, std::string_view s2)
    {
        const std::size_t length = std::min(s1.size(), s2.size());
        std::size_t at = 0;
        if constexpr (std::endian::native == std::endian::little) {
            for (; at + sizeof(std::uint64_t) <= length; at += sizeof(std::uint64_t)) {
                std::uint64_t word1;
                std::uint64_t word2;
                std::memcpy(&word1, s1.data() + at, sizeof word1);
                std::memcpy(&word2, s2.data() + at, sizeof word2);
                if (word1 != word2)
                    return at + static_cast<std::size_t>(std::countr_zero(word1 ^ word2)) / 8;
            }
        }
        while (at < length && s1[at] == s2[at])
            ++at;
        return at;
    }

private:
    // A character as the tables read it: its code page byte, End at a text's end (and at a zero
    // byte, which ends a text here), or Beyond for a character the code page does not have or
    // bytes that are not well-formed UTF-8; and the bytes it takes (0 at the end).
    using TCode = std::uint16_t;
    static constexpr TCode End = 0;
    static constexpr TCode Beyond = 256;
    struct TCharacter {
        TCode Code;
        std::uint8_t Length;
    };

    static bool IsContinuationAt(std::string_view text, std::size_t at)
    {
        return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
    }

    // The character that begins at the byte at.
    TCharacter CharacterAt(std::string_view text, std::size_t at) const
    {
        if (at >= text.size())
            return {End, 0};
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80)
            return {lead, 1};
        return CharacterBeyondAscii(text, at);
    }

    // The code page's characters beyond ASCII are U+00A0 to U+00FF, the five C1 controls it
    // leaves undefined, and 27 characters of two or three bytes of UTF-8 (€ U+20AC, Š U+0160 ...).
    TCharacter CharacterBeyondAscii(std::string_view text, std::size_t at) const
    {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead >= 0xC2 && lead <= 0xDF && IsContinuationAt(text, at + 1)) {
            const unsigned point = (lead & 0x1Fu) << 6 | (static_cast<unsigned char>(text[at + 1]) & 0x3Fu);
            const std::uint8_t code = FTwoByteCodes[point];
            return {code != 0 ? TCode{code} : Beyond, 2};
        }
        if (lead == 0xE2 && IsContinuationAt(text, at + 1) && IsContinuationAt(text, at + 2)) {
            const unsigned point = 0x2000u | (static_cast<unsigned char>(text[at + 1]) & 0x3Fu) << 6 |
                (static_cast<unsigned char>(text[at + 2]) & 0x3Fu);
            const std::uint8_t code =
                point < 0x2000u + FPunctuationCodes.size() ? FPunctuationCodes[point - 0x2000u] : 0;
            return {code != 0 ? TCode{code} : Beyond, 3};
        }
        return {Beyond, 1};
    }

    // The character that ends at the byte at (which is above 0), Beyond where no well-formed
    // character ends there.
    TCode CodeBefore(std::string_view text, std::size_t at) const
    {
        std::size_t start = at - 1;
        while (start > 0 && at - start < 3 && IsContinuationAt(text, start))
            --start;
        const TCharacter character = CharacterAt(text, start);
        return start + character.Length == at ? character.Code : Beyond;
    }

    // Writes the ranks of the text's bytes at out by table (FByteRanks for UTF-8, FSingleRanks
    // for code page bytes), and returns whether none was 0 and no two neighbours (before and the
    // first character counted) have the ranks of a pair of FRankPairs.
    bool WriteSingleRanks(std::string_view text, std::uint8_t* out, unsigned char before,
                          const std::array<std::uint8_t, 256>& table) const
    {
        return FRankPairCount == 0 ? WriteSingleRanks<0>(text, out, before, table)
            : FRankPairCount == 1  ? WriteSingleRanks<1>(text, out, before, table)
                                   : WriteSingleRanks<2>(text, out, before, table);
    }

    // The same for Pairs of FRankPairs. The ranks are looked at eight at a time, in the order of
    // the characters whatever the machine's order of bytes.
    template <std::size_t Pairs>
    bool WriteSingleRanks(std::string_view text, std::uint8_t* out, unsigned char before,
                          const std::array<std::uint8_t, 256>& table) const
    {
        constexpr std::uint64_t Ones = 0x0101010101010101;
        constexpr std::uint64_t Highs = 0x8080808080808080;
        static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);
        constexpr bool Little = std::endian::native == std::endian::little;
        // A high bit in each byte of word that is 0, and perhaps in a byte of 1 above such a
        // byte: that can only send a text to the key loop, which looks at every character.
        const auto zeroBytes = [](std::uint64_t word) { return (word - Ones) & ~word & Highs; };
        // Read once: the stores of the ranks might be to anything, as far as the compiler knows.
        const std::array<RankPair, MaxRankPairs> rankPairs = FRankPairs;
        // A character before the text that may begin a pair but has no single rank of its own
        // would hide the pair from the ranks.
        std::uint64_t rankBefore = FSingleRanks[before];
        if (Pairs != 0 && before != 0 && rankBefore == 0 && FJoins[before].any())
            return false;
        std::uint64_t found = 0;
        // Looks at the ranks of up to eight characters, the bytes of valid: a 0, or a pair.
        const auto lookAt = [&](std::uint64_t ranks, std::uint64_t valid) {
            std::uint64_t marks = zeroBytes(ranks);
            if constexpr (Pairs != 0) {
                // Each character's rank moved onto the character after it.
                const std::uint64_t ranksBefore =
                    Little ? (ranks << 8) | rankBefore : (ranks >> 8) | (rankBefore << 56);
                for (std::size_t pair = 0; pair < Pairs; ++pair)
                    marks |= zeroBytes(ranksBefore ^ (Ones * rankPairs[pair].First)) &
                        zeroBytes(ranks ^ (Ones * rankPairs[pair].Second));
                rankBefore = Little ? ranks >> 56 : ranks & 0xFF;
            }
            found |= marks & valid;
        };
        std::size_t at = 0;
        for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
            std::uint64_t characters;
            std::memcpy(&characters, text.data() + at, sizeof characters);
            std::uint64_t ranks = 0;
            // Unrolled, the eight reads of the table do not wait for each other.
#pragma GCC unroll 8
            for (std::size_t byte = 0; byte < sizeof ranks; ++byte)
                ranks |= std::uint64_t{table[(characters >> (8 * byte)) & 0xFF]} << (8 * byte);
            std::memcpy(out + at, &ranks, sizeof ranks);
            lookAt(ranks, Highs);
        }
        if (at == text.size())
            return found == 0;
        std::uint64_t ranks = 0;
        const std::size_t left = text.size() - at;
        for (std::size_t byte = 0; byte < left; ++byte) {
            const std::uint8_t rank = table[static_cast<unsigned char>(text[at + byte])];
            out[at + byte] = rank;
            ranks |= std::uint64_t{rank} << (Little ? 8 * byte : 56 - 8 * byte);
        }
        const std::uint64_t valid =
            Little ? Highs >> (8 * (sizeof ranks - left)) : Highs << (8 * (sizeof ranks - left));
        lookAt(ranks, valid);
        return found == 0;
    }

    // WritePrimaryKey from a byte other than the first.
    std::uint8_t* WriteKeyOfEnd(std::string_view text, std::uint8_t* out, std::size_t from) const;

    // WritePrimaryKey for a text beyond ASCII or of characters that WriteSingleRanks does not
    // take: read into code page bytes (a character beyond the code page leaves the text without
    // a key), whose ranks are written as an ASCII text's are where they can be.
    std::uint8_t* WriteKeyOfOtherText(std::string_view text, std::uint8_t* out, unsigned char before) const;
    // Writes the code page bytes of the UTF-8 text's characters, as many as it has, to bytes, which
    // has room for the text's length, and returns how many; NotInCodePage where a character is
    // beyond the code page.
    static constexpr std::size_t NotInCodePage = ~std::size_t{0};
    std::size_t ReadIntoCodePage(std::string_view text, char* bytes) const;

    // WritePrimaryKey for a text in code page bytes: character by character, each with as many
    // weights as it has, looking at its neighbour where it may form a contraction with the one
    // before it; before is the character before the text, 0 for none.
    std::uint8_t* WriteKeyByCharacters(std::string_view text, std::uint8_t* out, unsigned char before) const;

    // The order of two texts' characters byte1 and byte2 at the same place, each followed by the
    // one after it (0 where a text has ended), by their primary weights: Same where the weights
    // are the same, and the characters after them decide.
    TOrder OrderOfCharacters(TCode byte1, TCode next1, TCode byte2, TCode next2) const
    {
        const std::uint16_t weight1 = FWeight[byte1];
        const std::uint16_t weight2 = FWeight[byte2];
        if (byte1 == 0 && weight2 != 0 && !Joins(byte2, next2))
            return TOrder::Less;
        if (byte2 == 0 && weight1 != 0 && !Joins(byte1, next1))
            return TOrder::Greater;
        if (weight1 == 0 || weight2 == 0 || Joins(byte1, next1) || Joins(byte2, next2))
            return TOrder::Undecided;
        if (weight1 != weight2)
            return weight1 < weight2 ? TOrder::Less : TOrder::Greater;
        return TOrder::Same;
    }

    // Whether the two characters, one after the other, may form (a part of) a contraction: so
    // may any character beyond the code page, with what stands on either side of it.
    bool Joins(TCode first, TCode second) const
    {
        return first == Beyond || second == Beyond || FJoins[first][second];
    }

    // The rank of the primary weight of each character of exactly one (PrimaryRanks.h), which
    // orders as the weight, by code page byte; 0 for the others and for byte 0, which ends a
    // text here, and for Beyond.
    std::array<std::uint16_t, 257> FWeight{};
    std::array<std::bitset<256>, 256> FJoins{};

    // A character's weights in a key, as their ranks, and how many there are: 0 for a character
    // without one (a character of more than MaxKeyWeights weights has none), with JoinsAfter
    // added for a character that may form a contraction with one before it.
    struct CharacterKey {
        std::array<std::uint8_t, MaxKeyWeights> Ranks{};
        std::uint8_t Length = 0;
    };
    static_assert(sizeof(CharacterKey) == MaxKeyWeights + 1);
    static constexpr std::uint8_t JoinsAfter = 0x80;
    std::array<CharacterKey, 256> FKeys{};
    // The rank of a character of one weight that forms no contraction with one before it, or that
    // is an ASCII letter or digit of a pair of FRankPairs; 0 for the others.
    std::array<std::uint8_t, 256> FSingleRanks{};
    // The same by a byte of UTF-8 text: a byte beyond ASCII has 0, which sends its text to the
    // key loop.
    std::array<std::uint8_t, 256> FByteRanks{};
    // The code page byte of each character of U+0080 to U+07FF, and of U+2000 to U+21FF (the
    // punctuation, € and ™), 0 where the code page has none.
    std::array<std::uint8_t, 0x800> FTwoByteCodes{};
    std::array<std::uint8_t, 0x200> FPunctuationCodes{};
    bool FHasKeys = false;
    // Where the characters that may form a contraction with one before them are common letters
    // (an "a" after an "a" in Danish, an "h" after a "c" in Czech), they keep their single
    // ranks, and WriteSingleRanks finds such neighbours by their ranks instead of sending every
    // text with one of them to the key loop: a text with two neighbours of the ranks of a pair
    // takes the loop, which looks at the characters themselves. Elsewhere the check would cost
    // every text for a rare pair, and FRankPairCount is 0.
    struct RankPair {
        std::uint8_t First;
        std::uint8_t Second;
    };
    static constexpr std::size_t MaxRankPairs = 2;
    std::array<RankPair, MaxRankPairs> FRankPairs{};
    std::size_t FRankPairCount = 0;
    void MapCodePage();
    // Whether the collator's code page characters have ranks (PrimaryRanks.h).
    bool MakeKeys(const UCollator* collator);
    void MarkJoiningKeys();
    void MarkRankPairs(const std::bitset<256>& joinAfter);
};
