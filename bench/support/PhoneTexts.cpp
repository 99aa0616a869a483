/*
 * Builds reproducible UTF-8 texts from generators with fixed seeds. NameTexts does the work for
 * the phone and accented sets, which differ only in seed and name lists; the two prefix sets run
 * loops of their own around Digits. Each call starts its own generator, so results do not depend
 * on the order of calls, and a smaller count yields the beginning of what a larger one yields.
 * Adding, dropping or reordering a draw changes the texts after it.
 */
#include "bench/support/PhoneTexts.h"

#include <algorithm>
#include <array>
#include <random>
#include <span>
#include <string_view>

namespace {

constexpr unsigned Seed = 20261222;

constexpr std::array<std::string_view, 16> FirstNames = {"anna",   "Bernd", "carla", "Dieter", "Eva",   "frank",
                                                         "Gisela", "hans",  "Ines",  "jan",    "Karin", "lutz",
                                                         "Maria",  "nils",  "Olga",  "Paul"};
constexpr std::array<std::string_view, 16> LastNames = {"Meier",    "schulz", "Weber",   "fischer", "Wagner", "becker",
                                                        "Hoffmann", "koch",   "Richter", "klein",   "Wolf",   "neumann",
                                                        "Schwarz",  "braun",  "Zimmer",  "Krause"};

constexpr std::array<std::string_view, 16> AccentedFirstNames = {"Jürgen", "Jurgen", "Søren", "søren", "Åsa",   "åsa",
                                                                 "Asa",    "René",   "Rene",  "RENÉ",  "Björn", "Bjorn",
                                                                 "Zoé",    "zoe",    "Ægir",  "Aegir"};
constexpr std::array<std::string_view, 16> AccentedLastNames = {
    "Müller",    "müller", "Muller", "Mueller",  "Groß",     "groß",  "Gross", "Jørgensen",
    "Jorgensen", "Åström", "Astrom", "Lévesque", "Levesque", "Schön", "Schon", "ærbø"};

// The characters of a UTF-8 text: its bytes but those that continue a character.
int CharacterCount(std::string_view text)
{
    // Continuation bytes have the form 10xxxxxx, which the mask 0xC0 reduces to 0x80. "Jürgen" is
    // 7 bytes, one of them a continuation, and counts as 6.
    return static_cast<int>(std::count_if(text.begin(), text.end(),
                                          [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

std::string Digits(std::mt19937& random, int count)
{
    std::string digits;
    for (int i = 0; i < count; ++i)
        digits.push_back(static_cast<char>('0' + random() % 10));
    return digits;
}

} // namespace

// Neither list may be empty when an entry is made, as the list sizes are the divisors of the
// draws.
std::vector<std::string> NameTexts(std::size_t count, unsigned seed, std::span<const std::string_view> firstNames,
                                   std::span<const std::string_view> lastNames)
{
    std::mt19937 random(seed);
    std::vector<std::string> texts;
    texts.reserve(count);
    while (texts.size() < count) {
        // The first entry is always a new one: with no texts yet there is nothing to copy, and the
        // test for empty also skips the draw.
        if (!texts.empty() && random() % 100 < 3) {
            texts.push_back(texts[random() % texts.size()]);
            continue;
        }
        std::string text(lastNames[random() % lastNames.size()]);
        text += ' ';
        text += firstNames[random() % firstNames.size()];
        text += '\t';
        const int characters = CharacterCount(text);
        // "Meier anna" and the tab are 11 characters, so 8 digits follow. "Jørgensen Jurgen" and
        // the tab are 17, which would leave 2, so it gets 6 and ends up 23 long.
        text += Digits(random, 19 - characters > 6 ? 19 - characters : 6);
        texts.push_back(std::move(text));
    }
    return texts;
}

std::vector<std::string> PhoneListTexts(std::size_t count)
{
    return NameTexts(count, Seed, FirstNames, LastNames);
}

std::vector<std::string> AccentedTexts(std::size_t count)
{
    return NameTexts(count, Seed + 2, AccentedFirstNames, AccentedLastNames);
}

std::vector<std::string> SharedPrefixTexts(std::size_t count)
{
    std::mt19937 random(Seed + 1);
    const std::string prefix(200, 'p');
    std::vector<std::string> texts;
    texts.reserve(count);
    while (texts.size() < count)
        texts.push_back(prefix + Digits(random, 8));
    return texts;
}

std::vector<std::string> MixedPrefixTexts(std::size_t count)
{
    std::mt19937 random(Seed + 3);
    const std::string prefix(200, 'p');
    std::vector<std::string> texts;
    texts.reserve(count);
    while (texts.size() < count) {
        // The letter is drawn only for the 1 in 100. Both prefixes are 200 long, so each text has
        // 208 characters.
        const bool other = random() % 100 == 0;
        const std::string start = other ? std::string(200, static_cast<char>('a' + random() % 26)) : prefix;
        texts.push_back(start + Digits(random, 8));
    }
    return texts;
}
