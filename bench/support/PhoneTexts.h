#pragma once
// The texts the benchmarks work on, in UTF-8 as the program holds its items, made from a fixed
// seed so that every run sees the same. Every character is one of the code page's.

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Phone-list-like entries: mixed-case names with a number, about 19 characters, about 3 % of
// them exact duplicates of an earlier entry.
std::vector<std::string> PhoneListTexts(std::size_t count = 32767);

// The same kind of entries made of names with umlauts, ß, æ, ø, å and é, and with the case and
// accent variants of the same name (Müller, müller, Muller, Mueller).
std::vector<std::string> AccentedTexts(std::size_t count = 32767);

// Texts that all share a 200-character prefix and differ only after it.
std::vector<std::string> SharedPrefixTexts(std::size_t count = 32767);

// The same texts, but 1 in 100 has another 200-character prefix (one of 26 letters repeated, some
// before and some after the shared one): no prefix is shared by all of them.
std::vector<std::string> MixedPrefixTexts(std::size_t count = 32767);

// Entries "<last> <first>\t<digits>" of names drawn from the two lists, the digits making an
// entry 19 characters long (at least 6), about 3 % of them exact duplicates of an earlier entry.
std::vector<std::string> NameTexts(std::size_t count, unsigned seed, std::span<const std::string_view> firstNames,
                                   std::span<const std::string_view> lastNames);
