#include "platform/text/TPrimaryShortcut.h"

#include "tests/support/AccentedNames.h"
#include "tests/support/CodePageCharacters.h"
#include "tests/support/IcuCollators.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

using TOrder = TPrimaryShortcut::TOrder;

// An order by its name in a failed expectation. It stands beside the type, where the test
// framework looks for it.
void PrintTo(TOrder order, std::ostream* out)
{
    switch (order) {
    case TOrder::Less:
        *out << "Less";
        return;
    case TOrder::Same:
        *out << "Same";
        return;
    case TOrder::Greater:
        *out << "Greater";
        return;
    case TOrder::Undecided:
        *out << "Undecided";
        return;
    }
}

namespace {

// The order the collation's sign of a comparison stands for.
TOrder OrderOfSign(int sign)
{
    return sign < 0 ? TOrder::Less : sign > 0 ? TOrder::Greater : TOrder::Same;
}

// The texts the shortcut is tried on in a locale: every character of the code page alone and
// between others, with a small and a large character after it (what follows a deciding
// character must not matter), names beyond ASCII, and what the locales' contractions and
// expansions are made of. All in the code page.
std::vector<std::string> CodePageTexts()
{
    std::vector<std::string> texts = AccentedNames();
    for (int byte = 1; byte < 256; ++byte) {
        const std::string character = CodePageCharacter(static_cast<unsigned char>(byte));
        for (const std::string& text : {character, character + "a", character + "z", "a" + character})
            texts.push_back(text);
    }
    for (const char* text : {"ch",  "cz", "chz",     "h",   "aa",  "ab", "az", "ll", "lz",  "cs", "csz", "dz",
                             "dzs", "gy", "ae",      "af",  "oe",  "ss", "st", "th", "i",   "I",  "ä",   "äz",
                             "ö",   "ob", "A\u00A0", "a b", "a-b", "ab", "10", "9",  "1 0", "€",  "EUR", "ó"})
        texts.push_back(text);
    return texts;
}

// After those, texts beyond the code page: names, and every character of the code page before a
// combining mark and after a letter beyond the code page.
std::vector<std::string> Texts()
{
    std::vector<std::string> texts = CodePageTexts();
    for (const std::string& name : NamesBeyondTheCodePage())
        texts.push_back(name);
    for (int byte = 1; byte < 256; ++byte) {
        const std::string character = CodePageCharacter(static_cast<unsigned char>(byte));
        for (const std::string& text : {character + "\u030A", "Ł" + character, "ř" + character})
            texts.push_back(text);
    }
    return texts;
}

// Every text of up to three characters made of letters that contractions are made of in one
// locale or another (Czech "ch", Danish "aa", Hungarian "dzs", Catalan "l·", Spanish "ll"), and
// of the combining ring above, which makes an a the Danish å.
std::vector<std::string> ContractionTexts()
{
    const std::vector<std::string> letters = {"a", "c", "d", "h", "l", "s", "y", "z", "·", "å", "ä", " ", "\u030A"};
    std::vector<std::string> texts = {""};
    for (std::size_t begin = 0, length = 1; length <= 3; ++length) {
        const std::size_t end = texts.size();
        for (std::size_t i = begin; i < end; ++i)
            for (const std::string& letter : letters)
                texts.push_back(texts[i] + letter);
        begin = end;
    }
    return texts;
}

// Whether the shortcut, wherever it decides, gives the order the collation gives; and, where
// mostDecidedAmong is not 0, whether it decides most pairs of the first mostDecidedAmong texts.
void ExpectDecisionsAsCollated(const char* locale, const std::vector<std::string>& texts, std::size_t mostDecidedAmong)
{
    SCOPED_TRACE(locale);
    std::vector<std::u16string> wide;
    for (const std::string& text : texts)
        wide.push_back(Utf8ToUtf16(text));
    const TCollator collator = OpenIdenticalCollator(locale);
    const TPrimaryShortcut shortcut(collator.get());
    long decided = 0;
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = 0; j < texts.size(); ++j) {
            const TOrder byBytes = shortcut.Decide(texts[i], texts[j]);
            if (byBytes == TOrder::Undecided)
                continue;
            decided += i < mostDecidedAmong && j < mostDecidedAmong;
            const TOrder collated = OrderOfSign(CollatedSign(collator.get(), wide[i], wide[j]));
            ASSERT_EQ(byBytes, collated) << testing::PrintToString(texts[i]) << " vs "
                                         << testing::PrintToString(texts[j]);
        }
    // In the root collation most pairs differ in letters of their own weight, which the shortcut
    // decides; other locales leave more of their letters to the collation.
    if (mostDecidedAmong != 0) {
        EXPECT_GT(decided, static_cast<long>(mostDecidedAmong * mostDecidedAmong / 2));
    }
}

} // namespace

// Wherever the shortcut decides, it gives the order the collation gives, in locales with
// contractions (cs, da, es traditional, hu), expansions (de phonebook), other letters (sv, tr,
// pl) and the French accent order (fr_CA), and in locales of other scripts (el, ru, ja, zh).
TEST(PrimaryShortcut, DecidesOnlyAsTheCollationDoes)
{
    const std::vector<std::string> texts = Texts();
    for (const char* locale :
         {"", "en_US", "sv_SE", "da_DK", "cs_CZ", "es@collation=traditional", "de@collation=phonebook", "hu_HU",
          "tr_TR", "fr_CA", "ja", "ca", "pl_PL", "el_GR", "ru_RU", "zh_CN"})
        ExpectDecisionsAsCollated(locale, texts, *locale == '\0' ? CodePageTexts().size() : 0);
    const std::vector<std::string> contractionTexts = ContractionTexts();
    for (const char* locale : {"", "cs_CZ", "da_DK", "hu_HU", "es@collation=traditional", "ca"})
        ExpectDecisionsAsCollated(locale, contractionTexts, 0);
}

// Texts of UTF-8 cut anywhere and of bytes that are no UTF-8 at all (lone leads and
// continuations, a sequence cut short), beside letters that decide: where the shortcut decides,
// it gives the order ICU's collation of those bytes gives, which reads each ill-formed sequence
// as U+FFFD.
TEST(PrimaryShortcut, DecidesOnlyAsTheCollationDoesOnAnyBytes)
{
    const std::vector<std::string> pieces = {"a",    "b",    "A",    "é",        "e",         "\u0301", "\u030A",
                                             "\xC3", "\xA9", "\x80", "\xE2\x82", "\xF0\x9F",  "ř",      "Ł",
                                             "€",    "ch",   "aa",   " ",        "\U0001F600"};
    std::mt19937 random(5);
    std::vector<std::string> texts;
    while (texts.size() < 800) {
        std::string text;
        for (std::size_t count = 1 + random() % 5; count > 0; --count)
            text += pieces[random() % pieces.size()];
        texts.push_back(text);
    }
    for (const char* locale : {"", "da_DK", "cs_CZ"}) {
        SCOPED_TRACE(locale);
        const TCollator collator = OpenIdenticalCollator(locale);
        const TPrimaryShortcut shortcut(collator.get());
        for (const std::string& s1 : texts)
            for (const std::string& s2 : texts) {
                const TOrder decided = shortcut.Decide(s1, s2);
                if (decided == TOrder::Undecided)
                    continue;
                UErrorCode status = U_ZERO_ERROR;
                const int collated = ucol_strcollUTF8(collator.get(), s1.data(), static_cast<int32_t>(s1.size()),
                                                      s2.data(), static_cast<int32_t>(s2.size()), &status);
                ASSERT_EQ(decided, OrderOfSign(collated))
                    << testing::PrintToString(s1) << " vs " << testing::PrintToString(s2);
            }
    }
}

// What the primary weights read off one by one cannot decide: texts whose weights agree to the
// end, a character of a contraction (Czech "ch", Danish "aa"), one of more than one weight (æ,
// ä as "ae" in German phone books), one of none (a control character), and every pair under
// settings that let later characters change what a weight decides.
TEST(PrimaryShortcut, LeavesToTheCollationWhatOneCharacterCannotDecide)
{
    const TCollator root = OpenIdenticalCollator("");
    const TPrimaryShortcut rootShortcut(root.get());
    EXPECT_NE(rootShortcut.Weight('a'), 0);
    EXPECT_EQ(rootShortcut.Weight(0xE6), 0);   // æ: a and e
    EXPECT_EQ(rootShortcut.Weight('\x01'), 0); // ignorable
    EXPECT_EQ(rootShortcut.Decide("Anna", "Anna"), TOrder::Same);
    EXPECT_EQ(rootShortcut.Decide("Anna", "Bob"), TOrder::Less);
    EXPECT_EQ(rootShortcut.Decide("ab", "abc"), TOrder::Less);                    // weights run out
    EXPECT_EQ(rootShortcut.Decide("Müller Bob", "Muller Anna"), TOrder::Greater); // ü and u agree
    EXPECT_EQ(rootShortcut.Decide("Anna", "anna"), TOrder::Undecided);            // case: tertiary
    EXPECT_EQ(rootShortcut.Decide("Müller", "Muller"), TOrder::Undecided);        // accent: secondary
    EXPECT_EQ(rootShortcut.Decide("ab", "ab\x01"), TOrder::Undecided);            // ignorable
    EXPECT_EQ(rootShortcut.Decide("é", "è"), TOrder::Undecided);                  // the same first byte
    EXPECT_EQ(rootShortcut.Decide("Renée", "Rene\u0301e"), TOrder::Undecided);    // canonically equivalent
    EXPECT_EQ(rootShortcut.Decide("Rene\u0301e", "Renef"), TOrder::Undecided);    // a mark beside e
    EXPECT_EQ(rootShortcut.Decide("ab\u0301", "ac"), TOrder::Undecided);          // and beside b
    EXPECT_EQ(rootShortcut.Decide("Dvořák", "Dvorak"), TOrder::Undecided);        // beyond the code page
    EXPECT_EQ(rootShortcut.Decide("Łukasiewicz", "Lukas"), TOrder::Undecided);
    EXPECT_EQ(rootShortcut.Decide("Dvořák", "Dvořáky"), TOrder::Less); // decided after ř
    EXPECT_EQ(rootShortcut.Decide("€ 5", "€ 6"), TOrder::Less);

    const TCollator czech = OpenIdenticalCollator("cs_CZ");
    const TPrimaryShortcut czechShortcut(czech.get());
    EXPECT_EQ(czechShortcut.Decide("chata", "cihla"), TOrder::Undecided); // "ch" after "h"
    EXPECT_EQ(czechShortcut.Decide("ahoj", "aino"), TOrder::Less);
    const TCollator danish = OpenIdenticalCollator("da_DK");
    const TPrimaryShortcut danishShortcut(danish.get());
    EXPECT_EQ(danishShortcut.Decide("Aabenraa", "Abel"), TOrder::Undecided);      // "aa" is å
    EXPECT_EQ(danishShortcut.Decide("Aa\u030Agaard", "Abel"), TOrder::Undecided); // so is "a" + ring
    const TCollator phoneBook = OpenIdenticalCollator("de@collation=phonebook");
    EXPECT_EQ(TPrimaryShortcut(phoneBook.get()).Weight(0xE4), 0); // ä: a and e

    for (const char* locale : {"en-u-ka-shifted", "en-u-kn"}) {
        const TCollator collator = OpenIdenticalCollator(locale);
        const TPrimaryShortcut shortcut(collator.get());
        for (int byte = 0; byte < 256; ++byte)
            ASSERT_EQ(shortcut.Weight(static_cast<unsigned char>(byte)), 0) << locale << " " << byte;
    }
}
