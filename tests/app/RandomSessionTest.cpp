// A long session of random actions, as a person might click and type, played on the window and
// on a small reference model of the list side by side. After every action the window must show
// the model's list; after every save the file must hold it. The actions are typing, selecting
// and a click on each of the window's commands (SessionCommands), each drawn as often as its
// weight says against the others'.

#include "tests/app/ProgramFixture.h"
#include "tests/app/SessionModel.h"

#include <QTest>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <sstream>

namespace {

constexpr unsigned Seed = 4061;
constexpr int Actions = 1000;

// The characters typed, and what the entry field keeps of each: letters that differ only in
// case, digits, a space, two characters of the code page's upper half, and one it lacks, which
// turns the file into UTF-8.
struct Key {
    QChar Typed;
    const char* Kept;
};
const std::vector<Key> Keyboard = {
    {'a', "a"},
    {'A', "A"},
    {'b', "b"},
    {'B', "B"},
    {'z', "z"},
    {'1', "1"},
    {'2', "2"},
    {' ', " "},
    {QChar(0x00e9), "\u00e9"},
    {QChar(0x20ac), "\u20ac"},
    {QChar(0x03a9), "\u03a9"},
};

using RandomSession = ProgramTest;

} // namespace

TEST_F(RandomSession, WindowAndFileFollowTheModelThroughAThousandActions)
{
    const std::vector<std::string> saved = {"Bob 2", "bob 2", "Anna 1"};
    WriteListFileBytes(ListFileOf(saved));
    Start();
    SessionModel model(saved);
    std::mt19937 random(Seed);
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };

    // What an action did: its description for the failure message and what the window shows.
    struct Played {
        std::string Action;
        SessionOutcome Outcome;
    };
    // An action and its weight; an action that cannot be played now (selecting in an empty list)
    // plays nothing.
    struct WeightedAction {
        int Weight;
        std::function<std::optional<Played>()> Play;
    };
    std::vector<WeightedAction> actions = {
        {30,
         [&]() -> std::optional<Played> {
             // Typing: mostly a short entry, now and then one longer than a list line.
             const int length = below(50) == 0 ? 250 + below(60) : below(12);
             QString typed;
             std::string kept;
             for (int i = 0; i < length; ++i) {
                 const Key& key = Keyboard[below(static_cast<int>(Keyboard.size()))];
                 typed += key.Typed;
                 kept += key.Kept;
             }
             if (below(3) == 0) {
                 TypeAtEndOfEntry(typed);
                 model.TypeAppending(kept);
                 return Played{"type at the end: " + typed.left(20).toStdString(), {}};
             }
             TypeIntoEntry(typed);
             model.TypeReplacing(kept);
             return Played{"type: " + typed.left(20).toStdString(), {}};
         }},
        {18,
         [&]() -> std::optional<Played> {
             if (model.Entries().empty())
                 return std::nullopt;
             const int index = below(static_cast<int>(model.Entries().size()));
             ClickEntryInList(index);
             model.Select(index);
             return Played{"select " + std::to_string(index), {}};
         }},
    };
    for (const SessionCommand& command : SessionCommands)
        actions.push_back({command.Weight, [&, command]() -> std::optional<Played> {
                               TButton* button = FForm->FindControl<TButton>(command.Button);
                               Click(button);
                               return Played{button->Caption(), (model.*command.Play)()};
                           }});
    std::vector<int> weights;
    for (const WeightedAction& action : actions)
        weights.push_back(action.Weight);
    std::discrete_distribution<std::size_t> draw(weights.begin(), weights.end());

    std::deque<std::string> recent; // the last actions, for the failure message
    std::size_t boxes = 0;
    for (int step = 0; step < Actions; ++step) {
        const auto where = [&] {
            std::ostringstream text;
            text << "seed " << Seed << ", action " << step << "; the last actions:";
            for (const std::string& action : recent)
                text << " [" << action << "]";
            return text.str();
        };
        const std::optional<Played> played = actions[draw(random)].Play();
        if (!played)
            continue;
        if (played->Outcome.Box)
            ++boxes;
        recent.push_back(played->Action);
        if (recent.size() > 8)
            recent.pop_front();

        ASSERT_EQ(Entries(), model.Entries()) << where();
        ASSERT_EQ(FForm->quorvel1->ItemIndex(), model.Selected()) << where();
        ASSERT_EQ(FForm->Edit1->Text(), model.Entry()) << where();
        ASSERT_EQ(FBoxes.size(), boxes) << where();
        if (played->Outcome.Saved) {
            ASSERT_EQ(ListFileBytes(), ListFileOf(model.FileLines())) << where();
        }
    }
    const std::vector<QString> shown = BoxTexts();
    // The session reaches UTF-8, and each turn into it has its box.
    EXPECT_GE(model.TurnsIntoUtf8(), 1);
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const QString& box) { return box.contains("UTF-8"); }),
              model.TurnsIntoUtf8());
    for (const QString& box : shown)
        EXPECT_TRUE(box == "List index out of bounds." || box.contains("UTF-8")) << box.toStdString();
}
