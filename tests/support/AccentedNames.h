#pragma once
// Texts beyond ASCII for the tests of the locale comparison and the sort, in the code page:
// names with umlauts, ß, æ, ø, å and é in their case and accent variants (Müller, müller,
// Muller, Mueller), the euro sign, and the bytes that the code page leaves undefined.

#include <string>
#include <vector>

inline std::vector<std::string> AccentedNames()
{
    // Octal escapes: a hexadecimal one would run on into the letters that follow.
    return {
        "M\374ller",   "m\374ller",   "Muller", "MULLER",    "Mueller", "Gro\337",  "gro\337",      "Gross",
        "\306bel\370", "\346bel\370", "Aebelo", "J\370rgen", "Jorgen",  "\305sa",   "\345sa",       "Asa",
        "Ren\351e",    "REN\311E",    "Renee",  "\200 5",    "E 5",     "\201\215", "\217\220\235", "",
    };
}
