#include "bench/support/PhoneTexts.h"

#include <array>
#include <random>
#include <string_view>

namespace {

constexpr unsigned Seed = 20261222;

constexpr std::array<std::string_view, 16> FirstNames = {"anna",   "Bernd", "carla", "Dieter", "Eva",   "frank",
                                                         "Gisela", "hans",  "Ines",  "jan",    "Karin", "lutz",
                                                         "Maria",  "nils",  "Olga",  "Paul"};
constexpr std::array<std::string_view, 16> LastNames = {"Meier",    "schulz", "Weber",   "fischer", "Wagner", "becker",
                                                        "Hoffmann", "koch",   "Richter", "klein",   "Wolf",   "neumann",
                                                        "Schwarz",  "braun",  "Zimmer",  "Krause"};

std::string Digits(std::mt19937& random, int count)
{
    std::string digits;
    for (int i = 0; i < count; ++i)
        digits.push_back(static_cast<char>('0' + random() % 10));
    return digits;
}

} // namespace

std::vector<std::string> PhoneListTexts(std::size_t count)
{
    std::mt19937 random(Seed);
    std::vector<std::string> texts;
    texts.reserve(count);
    while (texts.size() < count) {
        if (!texts.empty() && random() % 100 < 3) {
            texts.push_back(texts[random() % texts.size()]);
            continue;
        }
        std::string text(LastNames[random() % LastNames.size()]);
        text += ' ';
        text += FirstNames[random() % FirstNames.size()];
        text += '\t';
        text += Digits(random, 19 - static_cast<int>(text.size()) > 6 ? 19 - static_cast<int>(text.size()) : 6);
        texts.push_back(std::move(text));
    }
    return texts;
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
