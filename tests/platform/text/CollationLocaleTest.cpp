#include "platform/text/CollationLocale.h"

#include "tests/support/IcuCollators.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int Collated(const std::string& locale, const std::string& s1, const std::string& s2)
{
    return CollatedSign(OpenIdenticalCollator(locale.c_str()).get(), Utf8ToUtf16(s1), Utf8ToUtf16(s2));
}

} // namespace

// Each locale value reaches ICU as ICU names it, and the collator then orders two texts as only
// the intended rules do: the first text comes first.
TEST(CollationLocale, GivesIcuTheWholeLocale)
{
    const struct {
        const char* Posix;
        const char* Icu;
        const char* First;
        const char* Second;
    } cases[] = {
        // Serbian in Latin letters: "dž" is a letter of its own after "d"; by the Cyrillic
        // rules it is "d" and "z" with a caron, and "dža" would come first.
        {"sr_RS@latin", "sr_Latn_RS", "dzb", "dža"},
        {"sr_RS.UTF-8@latin", "sr_Latn_RS", "dzb", "dža"},
        {"sr@latin", "sr_Latn", "dzb", "dža"},
        // Traditional Spanish: "ch" is a letter of its own after "c".
        {"es_ES@collation=traditional", "es_ES@collation=traditional", "cz", "ch"},
        {"es_ES.UTF-8@collation=traditional", "es_ES@collation=traditional", "cz", "ch"},
        // German phone books: "ü" is "ue", before "ul".
        {"de_DE.UTF-8@collation=phonebook", "de_DE@collation=phonebook", "Müller", "Mulle"},
        // The currency modifier leaves German as it is, where "ü" is a "u" with an accent.
        {"de_DE@euro", "de_DE", "Mulle", "Müller"},
        {"sv_SE.UTF-8", "sv_SE", "z", "ö"},
        {"ca_ES@valencia", "ca_ES_VALENCIA", "a", "b"},
        {"C.UTF-8", "", "a", "B"},
        {"POSIX", "", "a", "B"},
        {"", "", "a", "B"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Posix);
        const std::string icu = IcuCollationLocale(row.Posix);
        EXPECT_EQ(icu, row.Icu);
        EXPECT_EQ(Collated(icu, row.First, row.Second), -1);
    }
}

// LC_ALL before LC_COLLATE before LANG; an empty one counts as unset.
TEST(CollationLocale, TakesTheUsersFirstSetVariable)
{
    ScopedEnvironment environment;
    environment.Set("LC_ALL", "");
    environment.Set("LC_COLLATE", "sr_RS@latin");
    environment.Set("LANG", "de_DE.UTF-8");
    EXPECT_EQ(UserCollationLocale(), "sr_Latn_RS");
    environment.Set("LC_ALL", "es_ES@collation=traditional");
    EXPECT_EQ(UserCollationLocale(), "es_ES@collation=traditional");
    environment.Set("LC_ALL", nullptr);
    environment.Set("LC_COLLATE", nullptr);
    EXPECT_EQ(UserCollationLocale(), "de_DE");
}
