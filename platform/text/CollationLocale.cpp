/*
 * Turns a POSIX locale value, given or found in the environment, into an ICU locale name by
 * cutting off code set and modifier and then rewriting the name by the kind of modifier.
 */
#include "platform/text/CollationLocale.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// glibc's script modifiers and the scripts they name.
struct ScriptModifier {
    std::string_view Modifier;
    std::string_view Script;
};
constexpr ScriptModifier ScriptModifiers[] = {
    {"latin", "Latn"},
    {"cyrillic", "Cyrl"},
    {"devanagari", "Deva"},
    {"iqtelif", "Latn"},
};

std::string Upper(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return upper;
}

} // namespace

std::string IcuCollationLocale(std::string_view posixLocale)
{
    const std::size_t at = posixLocale.find('@');
    const std::string_view modifier = at == std::string_view::npos ? std::string_view() : posixLocale.substr(at + 1);
    // The name ends at the first '.' or '@'; a missing one is npos and loses the minimum.
    // "de_DE.UTF-8@euro" leaves "de_DE".
    const std::string_view name = posixLocale.substr(0, std::min(at, posixLocale.find('.')));
    if (name.empty() || name == "C" || name == "POSIX")
        return {};
    if (modifier.empty() || modifier == "euro")
        return std::string(name);
    if (modifier.find('=') != std::string_view::npos)
        return std::string(name) + "@" + std::string(modifier);
    for (const auto& [posix, script] : ScriptModifiers)
        if (modifier == posix) {
            // The script goes between language and territory; without a territory it ends the
            // name, so "sr@latin" gives "sr_Latn".
            const std::size_t territory = name.find('_');
            if (territory == std::string_view::npos)
                return std::string(name) + "_" + std::string(script);
            return std::string(name.substr(0, territory)) + "_" + std::string(script) +
                std::string(name.substr(territory));
        }
    // The doubled underscore holds the place of an absent territory, so that ICU does not read the
    // variant as one: "ca@valencia" gives "ca__VALENCIA".
    return std::string(name) + (name.find('_') == std::string_view::npos ? "__" : "_") + Upper(modifier);
}

std::string UserCollationLocale()
{
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset, but "C" ends the search: LC_ALL=C gives the root
        // collation whatever LANG holds.
        if (value != nullptr && *value != '\0')
            return IcuCollationLocale(value);
    }
    return {};
}
