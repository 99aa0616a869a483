#include "bench/support/PhoneTexts.h"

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

// Windows-1252: \xFC ü, \xDF ß, \xE6 æ, \xC6 Æ, \xF8 ø, \xE5 å, \xC5 Å, \xE9 é, \xC9 É, \xF6 ö.
constexpr std::array<std::string_view, 16> AccentedFirstNames = {
    "J\xFCrgen", "Jurgen",  "S\xF8ren", "s\xF8ren", "\xC5sa", "\xE5sa", "Asa",     "Ren\xE9",
    "Rene",      "REN\xC9", "Bj\xF6rn", "Bjorn",    "Zo\xE9", "zoe",    "\xC6gir", "Aegir"};
constexpr std::array<std::string_view, 16> AccentedLastNames = {
    "M\xFCller", "m\xFCller",    "Muller", "Mueller",     "Gro\xDF",  "gro\xDF",  "Gross", "J\xF8rgensen",
    "Jorgensen", "\xC5str\xF6m", "Astrom", "L\xE9vesque", "Levesque", "Sch\xF6n", "Schon", "\xE6rb\xF8"};

std::string Digits(std::mt19937& random, int count)
{
    std::string digits;
    for (int i = 0; i < count; ++i)
        digits.push_back(static_cast<char>('0' + random() % 10));
    return digits;
}

// "<last> <first>\t<digits>", the digits making the entry 19 characters long (at least 6).
std::vector<std::string> NameTexts(std::size_t count, unsigned seed, std::span<const std::string_view> firstNames,
                                   std::span<const std::string_view> lastNames)
{
    std::mt19937 random(seed);
    std::vector<std::string> texts;
    texts.reserve(count);
    while (texts.size() < count) {
        if (!texts.empty() && random() % 100 < 3) {
            texts.push_back(texts[random() % texts.size()]);
            continue;
        }
        std::string text(lastNames[random() % lastNames.size()]);
        text += ' ';
        text += firstNames[random() % firstNames.size()];
        text += '\t';
        text += Digits(random, 19 - static_cast<int>(text.size()) > 6 ? 19 - static_cast<int>(text.size()) : 6);
        texts.push_back(std::move(text));
    }
    return texts;
}

} // namespace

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
        const bool other = random() % 100 == 0;
        const std::string start = other ? std::string(200, static_cast<char>('a' + random() % 26)) : prefix;
        texts.push_back(start + Digits(random, 8));
    }
    return texts;
}
