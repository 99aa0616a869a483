#pragma once
// Texts beyond ASCII for the tests of the locale comparison and the sort, in UTF-8.

#include <string>
#include <vector>

// Names in the code page's characters: umlauts, ß, æ, ø, å and é in their case and accent
// variants (Müller, müller, Muller, Mueller), the euro sign, and the C1 controls that the code
// page leaves undefined.
inline std::vector<std::string> AccentedNames()
{
    return {
        "Müller",
        "müller",
        "Muller",
        "MULLER",
        "Mueller",
        "Groß",
        "groß",
        "Gross",
        "Æbelø",
        "æbelø",
        "Aebelo",
        "Jørgen",
        "Jorgen",
        "Åsa",
        "åsa",
        "Asa",
        "Renée",
        "RENÉE",
        "Renee",
        "\u20AC 5",
        "E 5",
        "\u0081\u008D",
        "\u008F\u0090\u009D",
        "",
    };
}

// Names beyond the code page: Central European letters beside the code page's (Dvořák beside
// Dvorak and Dvorský, "ch" of Czech), Polish, Turkish, Greek, Cyrillic, Japanese and Chinese
// names, characters of four bytes, combining marks after letters of the code page (the Danish a
// with a ring above is å), and the same texts in other canonically equivalent forms: "é" and
// "e" + U+0301, marks in either order, which compare equal.
inline std::vector<std::string> NamesBeyondTheCodePage()
{
    return {
        "Dvořák",
        "Dvorak",
        "Dvorský",
        "Chudoba",
        "Hruška",
        "Łukasiewicz",
        "Lukasiewicz",
        "Żółć",
        "Zolc",
        "Şükrü",
        "Sukru",
        "İstanbul",
        "Σωκράτης",
        "σωκράτης",
        "Пётр Ильич",
        "Петр",
        "山田",
        "山本",
        "やまだ",
        "ヤマダ",
        "\U0001F600",
        "a\U0001D400",
        "Rene\u0301e",
        "Renée",
        "Aa\u030Agaard",
        "Ågaard",
        "e\u0327\u0301",
        "e\u0301\u0327",
        "\u1EC7",
        "e\u0323\u0302",
        "Dvor\u030Ca\u0301k",
        "Ch\u0301",
        "ab\u0301c",
        "a\u00B7l",
    };
}
