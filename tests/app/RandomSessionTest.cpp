// A long session of random actions, as a person might click and type, played on the window and
// on a small reference model of the list side by side. After every action the window must show
// the model's list; after every add and delete the file must hold it.

#include "tests/app/ProgramFixture.h"
#include "tests/app/SessionModel.h"

#include <QTest>

#include <algorithm>
#include <deque>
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
        std::string action;
        bool saves = false;
        const int choice = below(100);
        if (choice < 30) {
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
                action = "type at the end: " + typed.left(20).toStdString();
                TypeAtEndOfEntry(typed);
                model.TypeAppending(kept);
            } else {
                action = "type: " + typed.left(20).toStdString();
                TypeIntoEntry(typed);
                model.TypeReplacing(kept);
            }
        } else if (choice < 52) {
            action = "add a string";
            Click(FForm->Button3);
            if (model.Add())
                ++boxes;
            saves = true;
        } else if (choice < 70) {
            if (model.Entries().empty())
                continue;
            const int index = below(static_cast<int>(model.Entries().size()));
            action = "select " + std::to_string(index);
            ClickEntryInList(index);
            model.Select(index);
        } else if (choice < 82) {
            action = "delete selected";
            Click(FForm->Button4);
            saves = model.Delete();
            if (!saves)
                ++boxes;
        } else if (choice < 89) {
            action = "Sort Ascending";
            Click(FForm->Button1);
            model.SortAscending();
        } else if (choice < 96) {
            action = "Sort Descending";
            Click(FForm->Button2);
            model.SortDescending();
        } else {
            action = "load list";
            Click(FForm->Button5);
            model.Load();
        }
        recent.push_back(action);
        if (recent.size() > 8)
            recent.pop_front();

        ASSERT_EQ(Entries(), model.Entries()) << where();
        ASSERT_EQ(FForm->quorvel1->ItemIndex(), model.Selected()) << where();
        ASSERT_EQ(FForm->Edit1->Text(), model.Entry()) << where();
        ASSERT_EQ(FBoxes.size(), boxes) << where();
        if (saves) {
            ASSERT_EQ(ListFileBytes(), ListFileOf(model.FileLines())) << where();
        }
    }
    const std::vector<QString> shown = BoxTexts();
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const QString& box) { return box.contains("UTF-8"); }), 1);
    for (const QString& box : shown)
        EXPECT_TRUE(box == "List index out of bounds." || box.contains("UTF-8")) << box.toStdString();
}
