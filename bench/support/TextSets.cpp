/*
 * Makes the named text sets that benchmarks run on and registers benchmarks and time ratio goals
 * over them. The accessors build their sets on first use, keep them in function-local statics and
 * return references, so the texts stay in place for the rest of the run. That matters because a
 * registered benchmark holds only a reference to its texts and reads them later. Most sets derive
 * from the phone list, by changing, repeating or ordering its entries; the language sets draw from
 * name tables here.
 */
#include "bench/support/TextSets.h"

#include "bench/support/BenchRatio.h"
#include "bench/support/PhoneTexts.h"

#include "platform/text/Lstrcmp.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string_view>

namespace {

// Equals the default count of PhoneListTexts, so the sets built here and those taken with the
// default count are the same size.
constexpr std::size_t SetSize = 32767;
// The generators below add offsets from 0 to 11 to this seed. A new generator needs an offset of
// its own, or it repeats the draws of another.
constexpr unsigned VariantSeed = 20270104;

// The phone set's names without their numbers, each once.
std::vector<std::string> PhoneNames()
{
    // The set drops repeated names and also puts them in byte order, so an index drawn later picks
    // the same name on every run.
    std::set<std::string> names;
    for (const std::string& text : PhoneListTexts())
        names.insert(text.substr(0, text.find('\t')));
    return {names.begin(), names.end()};
}

// Entries drawn from the phone set's names, each changed letter by letter by vary.
template <class Vary>
std::vector<std::string> VariantTexts(unsigned seed, Vary vary)
{
    const std::vector<std::string> names = PhoneNames();
    std::mt19937 random(seed);
    std::vector<std::string> texts;
    texts.reserve(SetSize);
    while (texts.size() < SetSize) {
        std::string text;
        // Going byte by byte is right only because the phone names are ASCII. What vary returns
        // may be longer than one byte, as an accented letter is in UTF-8.
        for (const char letter : names[random() % names.size()])
            text += vary(random, letter);
        texts.push_back(std::move(text));
    }
    return texts;
}

// Takes one draw for each byte, even for the space between the names, which has no case and comes
// back unchanged. The cast to unsigned char is what toupper and tolower require of their argument.
std::string RandomCase(std::mt19937& random, char letter)
{
    const auto byte = static_cast<unsigned char>(letter);
    return std::string(1, static_cast<char>(random() % 2 ? std::toupper(byte) : std::tolower(byte)));
}

// A vowel as it is or in one of its accented forms of the code page, in its own case.
std::string RandomAccent(std::mt19937& random, char letter)
{
    // The plain letter stands first in each list, so a vowel can also stay as it is: 'a' does so
    // in about 1 of 7 cases. The forms are strings because the accented ones take two bytes.
    static const std::map<char, std::vector<std::string_view>> forms = {
        {'a', {"a", "á", "à", "â", "ä", "ã", "å"}}, {'e', {"e", "é", "è", "ê", "ë"}}, {'i', {"i", "í", "ì", "î", "ï"}},
        {'o', {"o", "ó", "ò", "ô", "ö", "õ"}},      {'u', {"u", "ú", "ù", "û", "ü"}}, {'y', {"y", "ý", "ÿ"}},
        {'A', {"A", "Á", "À", "Â", "Ä", "Ã", "Å"}}, {'E', {"E", "É", "È", "Ê", "Ë"}}, {'I', {"I", "Í", "Ì", "Î", "Ï"}},
        {'O', {"O", "Ó", "Ò", "Ô", "Ö", "Õ"}},      {'U', {"U", "Ú", "Ù", "Û", "Ü"}}, {'Y', {"Y", "Ý"}},
    };
    const auto vowel = forms.find(letter);
    // Consonants and the space pass through without a draw.
    if (vowel == forms.end())
        return std::string(1, letter);
    return std::string(vowel->second[random() % vowel->second.size()]);
}

// Takes its texts by value and sorts that copy. Texts that lstrcmp finds equal keep the order they
// came in, so the result is fully determined by the input.
std::vector<std::string> InLstrcmpOrder(std::vector<std::string> texts)
{
    std::stable_sort(texts.begin(), texts.end(),
                     [](const std::string& a, const std::string& b) { return lstrcmp(a, b) < 0; });
    return texts;
}

// Fills a whole set with random picks from the first entries of the phone list. With distinct at 1
// all texts are identical; with 10 there are at most 10 different ones. It must not be 0, as the
// size of the phone list is the divisor.
std::vector<std::string> RepeatedTexts(std::size_t distinct)
{
    const std::vector<std::string> phone = PhoneListTexts(distinct);
    std::mt19937 random(VariantSeed + 1);
    std::vector<std::string> texts(SetSize);
    for (std::string& text : texts)
        text = phone[random() % phone.size()];
    return texts;
}

// Every phone entry with ½, ¼, ¾ or a soft hyphen put into its name.
std::vector<std::string> UnkeyedTexts()
{
    constexpr std::array<std::string_view, 4> marks = {"½", "¼", "¾", "\u00AD"};
    std::mt19937 random(VariantSeed + 2);
    std::vector<std::string> texts = PhoneListTexts();
    // The position lies before the tab, so the mark lands in front of some character of the name
    // and never among the digits. For "Meier anna" the tab is at 10 and the positions run from 0
    // to 9. As the names are ASCII, no character is split.
    for (std::string& text : texts)
        text.insert(random() % text.find('\t'), marks[random() % marks.size()]);
    return texts;
}

// Both calls use the same seed, so the first 32667 entries of the longer list are the ones sorted
// here, and its last 100 are exactly those left out. The result holds the same entries as the
// phone set: a long sorted run, then 100 in their original order.
std::vector<std::string> SortedTailTexts()
{
    std::vector<std::string> texts = InLstrcmpOrder(PhoneListTexts(SetSize - 100));
    const std::vector<std::string> more = PhoneListTexts(SetSize);
    texts.insert(texts.end(), more.end() - 100, more.end());
    return texts;
}

// The views point at string literals, which live as long as the program, so nothing here owns
// text.
struct Names {
    std::vector<std::string_view> First;
    std::vector<std::string_view> Last;
};

// The lists may differ in length, since NameTexts takes its divisors from their sizes. Adding,
// removing or moving a name changes the texts drawn for that language, and with them what its
// benchmarks measure.
const std::map<std::string, Names>& LanguageNames()
{
    static const std::map<std::string, Names> names = {
        {"hu",
         {{"Ádám",  "Bence",   "Csaba",  "Dávid",     "Erzsébet", "Ferenc", "Gyula",  "Ildikó",
           "János", "Katalin", "László", "Mónika",    "Nóra",     "Őrs",    "Zsófia", "Ünige",
           "Gergő", "Lőrinc",  "Tünde",  "Zsuzsanna", "Győző",    "Anikó",  "Csilla", "Ödön"},
          {"Kovács", "Szabó",  "Tóth",      "Nagy",    "Horváth",  "Kiss",  "Varga", "Molnár", "Németh", "Farkas",
           "Balogh", "Papp",   "Takács",    "Juhász",  "Mészáros", "Oláh",  "Rácz",  "Fekete", "Szűcs",  "Győri",
           "Csonka", "Dzsida", "Gyöngyösi", "Zsolnai", "Lőrincz",  "Szőke", "Bíró",  "Vörös",  "Fűzfa",  "Cseh"}}},
        {"ca",
         {{"Marcel·la", "Marcel·lí",  "Sibil·la", "Camil·la", "Priscil·la", "Pau",   "Jordi",
           "Núria",     "Montserrat", "Jaume",    "Laia",     "Pere",       "Mercè", "Joan",
           "Aina",      "Lluís",      "Roser",    "Guillem",  "Oriol",      "Gemma"},
          {"Puig",   "Vila",    "Vil·la",    "Ferrer",  "Font",     "Soler",     "Martí",    "Pujol",
           "Roig",   "Serra",   "Vidal",     "Coll",    "Col·l",    "Castells",  "Bonet",    "Llull",
           "Cerdà",  "Galí",    "Rovira",    "Sabaté",  "Pellicer", "Pel·licer", "Miralles", "Moll",
           "Llobet", "Llorens", "Parellada", "Bel·lès", "Cel·la",   "Sala"}}},
        {"es",
         {{"Chema", "Concha", "Chelo", "Guillermo", "Begoña", "Íñigo",  "Ángel",    "José",  "María",  "Lucía",
           "Rocío", "Nacho",  "Chus",  "Estrella",  "Camilo", "Pancho", "Conchita", "Sofía", "Chucho", "Lupe"},
          {"Chávez",  "Llorente", "Castillo", "Muñoz",  "Núñez",  "Ibáñez",     "Sánchez",  "Calle",
           "Collado", "Chacón",   "Villa",    "Cuello", "Ochoa",  "Echeverría", "Peña",     "Rodríguez",
           "García",  "López",    "Martínez", "Gómez",  "Castro", "Cabello",    "Chaparro", "Llamas",
           "Mallo",   "Cuchillo", "Lledó",    "Acha",   "Luna",   "Lucas"}}},
        {"da",
         {{"Søren", "Åse",    "Aase", "Bjørn", "Mette", "Jens", "Kirsten", "Æbbe", "Øjvind", "Bo",
           "Lærke", "Henrik", "Anne", "Mads",  "Kåre",  "Aage", "Ørnulf",  "Åge",  "Asger",  "Ebbe"},
          {"Jørgensen",  "Sørensen",   "Møller",      "Hansen",  "Andersen",     "Aagaard", "Aakjær",  "Ærø",
           "Østergaard", "Bækgaard",   "Kjær",        "Thomsen", "Brøndum",      "Aaberg",  "Ågård",   "Nørgaard",
           "Frølund",    "Dahl",       "Bøgh",        "Aarup",   "Zachariassen", "Yde",     "Ølgaard", "Æbelø",
           "Aabo",       "Abildgaard", "Vestergaard", "Lund",    "Skøtt",        "Holm"}}},
        {"cs",
         {{"Jiří", "Jan",    "Petr",  "Tomáš", "Lukáš", "Ondřej", "Jakub", "Kateřina", "Tereza",  "Lucie", "Markéta",
           "Věra", "Zdeněk", "Radek", "Šárka", "Miloš", "Božena", "Řehoř", "Čeněk",    "Chrudoš", "Hana",  "Cyril"},
          {"Dvořák",   "Novák",    "Svoboda",  "Černý",   "Procházka", "Kučera",  "Veselý",  "Horák",   "Němec",
           "Pokorný",  "Marek",    "Pospíšil", "Hájek",   "Jelínek",   "Král",    "Růžička", "Beneš",   "Fiala",
           "Sedláček", "Doležal",  "Zeman",    "Kolář",   "Navrátil",  "Čermák",  "Chalupa", "Chládek", "Hrubý",
           "Šťastný",  "Řezníček", "Žák",      "Charvát", "Šimek",     "Cibulka", "Ryba"}}},
        {"pl",
         {{"Łukasz",  "Paweł",    "Michał",   "Wojciech",  "Małgorzata", "Agnieszka", "Katarzyna",
           "Jolanta", "Żaneta",   "Józef",    "Stanisław", "Bożena",     "Grażyna",   "Jędrzej",
           "Ścibor",  "Zdzisław", "Elżbieta", "Władysław", "Tomasz",     "Barbara"},
          {"Nowak",       "Kowalski",  "Wiśniewski",  "Wójcik",      "Kowalczyk",  "Kamiński",
           "Lewandowski", "Zieliński", "Szymański",   "Woźniak",     "Dąbrowski",  "Kozłowski",
           "Jankowski",   "Mazur",     "Kwiatkowski", "Krawczyk",    "Piotrowski", "Grabowski",
           "Pawłowski",   "Michalski", "Żak",         "Łukasiewicz", "Śliwa",      "Żółkiewski",
           "Ćwik",        "Gałązka",   "Szczęsny",    "Wąsowski",    "Lis",        "Łoś"}}},
        {"tr",
         {{"Ayşe", "Mehmet", "Gül", "İbrahim", "Şükrü", "Çağla", "Ömer", "Ilgın", "Özlem", "Uğur", "Ağca", "Işık"},
          {"Öztürk", "Yılmaz", "Şahin", "Çelik", "Yıldız", "Aydın", "Özdemir", "Kılıç", "Doğan", "Arslan", "Ünal",
           "Işıklar"}}},
        {"el",
         {{"Γιώργος", "Μαρία", "Ελένη", "Νίκος", "Δημήτρης", "Σοφία", "Αικατερίνη", "Ιωάννης", "Άννα", "Χρήστος"},
          {"Παπαδόπουλος", "Γεωργίου", "Νικολάου", "Οικονόμου", "Δημητρίου", "Ιωάννου", "Κωνσταντίνου", "Χριστοδούλου",
           "Αθανασίου", "Ζαχαρίου"}}},
        {"ru",
         {{"Александр", "Сергей", "Елена", "Ольга", "Наталья", "Дмитрий", "Андрей", "Юлия", "Татьяна", "Иван", "Алёна",
           "Пётр"},
          {"Иванов", "Смирнов", "Кузнецов", "Попов", "Васильев", "Петров", "Соколов", "Михайлов", "Новиков", "Фёдоров",
           "Морозов", "Волков", "Алексеев", "Лебедев", "Семёнов", "Егоров"}}},
    };
    return names;
}

std::vector<std::string> LanguageNameTexts(const std::string& language, std::size_t count, unsigned seed)
{
    const auto names = LanguageNames().find(language);
    // An unknown language is reported here, before NameTexts could be given lists that do not
    // exist.
    if (names == LanguageNames().end())
        throw std::invalid_argument("no names of the language " + language);
    return NameTexts(count, seed, names->second.First, names->second.Last);
}

} // namespace

// The phone set must stay first, as PhoneTextSet returns the front. Its goal suffix is empty, so
// goals on it carry their plain names. AddTimeRatioGoalOnTextSets goes through this list, so a set
// added here gets a goal from each of its calls.
const std::vector<TextSet>& TextSets()
{
    static const std::vector<TextSet> sets = {
        {"phone", "", PhoneListTexts()},
        {"prefix200", "_prefix200", SharedPrefixTexts()},
        {"accented", "_accented", AccentedTexts()},
    };
    return sets;
}

const TextSet& PhoneTextSet()
{
    return TextSets().front();
}

const std::vector<TextSet>& SortTextSets()
{
    // Works on a copy of the common sets, so the mixed prefix set is added for sorting without
    // giving the other goals one more set.
    static const std::vector<TextSet> sets = [] {
        std::vector<TextSet> all = TextSets();
        all.push_back({"prefix200mix", "_prefix200mix", MixedPrefixTexts()});
        return all;
    }();
    return sets;
}

const std::vector<TextSet>& SmallPhoneTextSets()
{
    // With the same seed, these are the first 1000 and 4000 entries of the full phone set, so
    // timings differ by size and not by kind of text.
    static const std::vector<TextSet> sets = {
        {"phone1000", "@1000", PhoneListTexts(1000)},
        {"phone4000", "@4000", PhoneListTexts(4000)},
    };
    return sets;
}

// The set must outlive the benchmark run, because the registered code refers to its texts. The
// sets returned by the accessors here do.
void AddTimeRatioGoalOnTextSet(const TextSet& set, const std::string& goal, const std::string& measuredName,
                               TextBenchmark measured, const std::string& referenceName, TextBenchmark reference,
                               double limit, const std::string& after)
{
    // A reference that serves more than one goal is registered once.
    static std::set<std::string> registered;
    const std::vector<std::string>& texts = set.Texts;
    // Measured and reference code go through the same steps. For the phone set, a benchmark named
    // "Sort" is registered as "Sort/phone".
    for (const auto& [name, run] : {std::pair{measuredName, measured}, std::pair{referenceName, reference}}) {
        const std::string benchmarkName = name + "/" + set.Name;
        // A name seen before is not registered again, and the code registered first stays in
        // force, so one name must stand for one piece of code. The goal below is added either way.
        if (!registered.insert(benchmarkName).second)
            continue;
        // The code to run is copied into the lambda because the pairs of this loop are gone by the
        // time the benchmark runs; the texts are only referred to.
        benchmark::RegisterBenchmark(benchmarkName.c_str(), [run = run, &texts](benchmark::State& state) {
            run(state, texts);
        })->Unit(benchmark::kMillisecond);
    }
    // The set's suffix comes between the goal and the text in after: goal "sort" on the prefix200
    // set with after "_x" becomes "sort_prefix200_x".
    AddTimeRatioGoal(goal + set.GoalSuffix + after, measuredName + "/" + set.Name, referenceName + "/" + set.Name,
                     limit);
}

void AddTimeRatioGoalOnTextSets(const std::string& goal, const std::string& measuredName, TextBenchmark measured,
                                const std::string& referenceName, TextBenchmark reference, double limit)
{
    for (const TextSet& set : TextSets())
        AddTimeRatioGoalOnTextSet(set, goal, measuredName, measured, referenceName, reference, limit);
}

// Both sets start from the same names, but with different seeds, so their entries do not
// correspond one to one.
const std::vector<TextSet>& VariantTextSets()
{
    static const std::vector<TextSet> sets = {
        {"caseonly", "_caseonly", VariantTexts(VariantSeed, RandomCase)},
        {"accentonly", "_accentonly", VariantTexts(VariantSeed + 3, RandomAccent)},
    };
    return sets;
}

// Inputs with many equal texts, with marks inside the names, or already in order wholly or but for
// the last 100. The ordered ones are sorted by lstrcmp, so they are in order only for a sort that
// agrees with it.
const std::vector<TextSet>& RepeatedTextSets()
{
    static const std::vector<TextSet> sets = {
        {"equal", "_equal", RepeatedTexts(1)},
        {"dup10", "_dup10", RepeatedTexts(10)},
        {"unkeyed", "_unkeyed", UnkeyedTexts()},
        {"sorted", "_sorted", InLstrcmpOrder(PhoneListTexts())},
        {"sortedtail", "_sortedtail", SortedTailTexts()},
    };
    return sets;
}

const TextSet& LanguageNamesTextSet(const std::string& language)
{
    // References to the elements of a std::map stay valid when others are added, so a set handed
    // out earlier is not disturbed by a request for another language.
    static std::map<std::string, TextSet> sets;
    const auto [set, made] = sets.try_emplace(language);
    // The texts are generated only on the first request for a language.
    if (made)
        set->second = {"names_" + language, "_names_" + language,
                       LanguageNameTexts(language, SetSize, VariantSeed + 4)};
    return set->second;
}

const TextSet& MixedNamesTextSet()
{
    static const TextSet set = [] {
        // A share of the set for each language, shuffled together.
        const std::array<std::string, 6> languages = {"cs", "pl", "hu", "tr", "el", "ru"};
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < languages.size(); ++i) {
            // The remainder is spread over the first languages so that the shares add up to
            // SetSize: 32767 over 6 is 5461 with 1 left, so "cs" gets 5462 and the others 5461.
            const std::size_t share = SetSize / languages.size() + (i < SetSize % languages.size() ? 1 : 0);
            // Each language gets its own seed, from offset 5 to 10, and the shuffle takes 11.
            // Adding a language would make its offset meet that of the shuffle.
            const std::vector<std::string> part =
                LanguageNameTexts(languages[i], share, VariantSeed + 5 + static_cast<unsigned>(i));
            texts.insert(texts.end(), part.begin(), part.end());
        }
        // Without the shuffle the languages would lie in six blocks. The generator's numbers are
        // fixed by the standard but the way std::shuffle uses them is not, so the order can differ
        // between standard libraries.
        std::shuffle(texts.begin(), texts.end(), std::mt19937(VariantSeed + 11));
        return TextSet{"names", "_names", std::move(texts)};
    }();
    return set;
}
