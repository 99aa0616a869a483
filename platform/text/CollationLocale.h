#pragma once
// The locale that lstrcmp collates by, as ICU names it, from a POSIX locale value
// ("language_TERRITORY.codeset@modifier"): the code set goes, a script modifier (@latin,
// @cyrillic, @devanagari) becomes the script ("sr_RS@latin" is "sr_Latn_RS"), @euro goes (it
// names a currency), ICU keywords stay as ICU takes them ("es_ES@collation=traditional"), and
// another modifier becomes a variant ("ca_ES@valencia" is "ca_ES_VALENCIA"). "C", "POSIX" and an
// empty value give the root collation, "".

#include <string>
#include <string_view>

std::string IcuCollationLocale(std::string_view posixLocale);

// The user's: the first of LC_ALL, LC_COLLATE and LANG that is set and not empty.
std::string UserCollationLocale();
