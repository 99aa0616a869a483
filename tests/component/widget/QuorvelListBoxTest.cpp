// The sorting list box widget as a program uses it: through its Qt interface alone, from the
// shared library.

#include "component/widget/QuorvelListBox.h"
#include "platform/errors/Messages.h"

#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

const QString IndexError = QString::fromUtf8(SListIndexError.data(), SListIndexError.size());
const QString InsertError = QString::fromUtf8(SInsertLineError.data(), SInsertLineError.size());

std::vector<std::pair<QString, qint32>> Contents(const QuorvelListBox& list)
{
    std::vector<std::pair<QString, qint32>> contents;
    for (int row = 0; row < list.count(); ++row)
        contents.emplace_back(list.item(row), list.itemData(row));
    return contents;
}

int Descending(const QString& s1, const QString& s2)
{
    return QString::compare(s2, s1);
}

// The list box's own window inside the widget.
QListView* Window(const QuorvelListBox& list)
{
    return list.findChild<QListView*>(QString(), Qt::FindDirectChildrenOnly);
}

// The next controls that Tab reaches after a widget, in order: those that take the focus by Tab.
std::vector<const QWidget*> NextTabStops(const QWidget* from, std::size_t count)
{
    std::vector<const QWidget*> stops;
    for (const QWidget* widget = from->nextInFocusChain(); widget != from && stops.size() < count;
         widget = widget->nextInFocusChain())
        if (widget->focusPolicy() & Qt::TabFocus)
            stops.push_back(widget);
    return stops;
}

} // namespace

TEST(QuorvelListBox, AssigningAComparisonSortsAtOnceAndEachDataValueGoesWithItsText)
{
    QuorvelListBox list;
    list.addItem(QStringLiteral("bravo"), 2);
    list.addItem(QStringLiteral("alpha"), 1);
    list.addItem(QStringLiteral("charlie"), 3);
    QSignalSpy changed(&list, &QuorvelListBox::itemsChanged);

    EXPECT_TRUE(list.setComparison(Descending));
    const std::vector<std::pair<QString, qint32>> descending = {
        {QStringLiteral("charlie"), 3}, {QStringLiteral("bravo"), 2}, {QStringLiteral("alpha"), 1}};
    EXPECT_EQ(Contents(list), descending);
    EXPECT_TRUE(list.hasComparison());
    EXPECT_EQ(changed.count(), 1);

    // No comparison: the locale's order, by the fast path that asks no callable.
    EXPECT_TRUE(list.setComparison({}));
    const std::vector<std::pair<QString, qint32>> ascending = {
        {QStringLiteral("alpha"), 1}, {QStringLiteral("bravo"), 2}, {QStringLiteral("charlie"), 3}};
    EXPECT_EQ(Contents(list), ascending);
    EXPECT_FALSE(list.hasComparison());
}

// Each new item goes in front of those that rank equal to it, so every assignment of a
// comparison that ranks all items equal turns the list round, as the binary insertion does.
TEST(QuorvelListBox, EveryAssignmentSortsByTheBinaryInsertion)
{
    QuorvelListBox list;
    list.setItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    int asked = 0;
    const auto equal = [&asked](const QString&, const QString&) {
        ++asked;
        return 0;
    };
    list.setComparison(equal);
    EXPECT_EQ(list.items(), QStringList({QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")}));
    // No comparison for the first item, one for the second, at most two for the third.
    EXPECT_EQ(asked, 2);
    list.sortItems();
    EXPECT_EQ(list.items(), QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

TEST(QuorvelListBox, AMemberFunctionOfAnObjectIsAComparison)
{
    struct ByLength {
        int Compare(const QString& s1, const QString& s2) { return int(s1.size() - s2.size()); }
    } byLength;
    QuorvelListBox list;
    list.setItems({QStringLiteral("ccc"), QStringLiteral("a"), QStringLiteral("bb")});
    EXPECT_TRUE(list.setComparison(&byLength, &ByLength::Compare));
    EXPECT_EQ(list.items(), QStringList({QStringLiteral("a"), QStringLiteral("bb"), QStringLiteral("ccc")}));
}

// What the control refuses is a false return and one errorOccurred with its text; the items
// stay as they were.
TEST(QuorvelListBox, WhatTheControlRefusesComesBackAsFalseAndErrorOccurred)
{
    QuorvelListBox list;
    list.setItems({QStringLiteral("a"), QStringLiteral("b")});
    const struct {
        const char* name;
        std::function<bool(QuorvelListBox&)> call;
    } cases[] = {
        {"remove past the end", [](QuorvelListBox& l) { return l.removeItem(2); }},
        {"remove before the start", [](QuorvelListBox& l) { return l.removeItem(-1); }},
        {"insert past the end", [](QuorvelListBox& l) { return l.insertItem(3, QStringLiteral("x")); }},
        {"select past the end", [](QuorvelListBox& l) { return l.setCurrentRow(2); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        QSignalSpy errors(&list, &QuorvelListBox::errorOccurred);
        EXPECT_FALSE(row.call(list));
        ASSERT_EQ(errors.count(), 1);
        EXPECT_EQ(errors.first().first().toString(), IndexError);
        EXPECT_EQ(list.items(), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    }
    EXPECT_EQ(list.item(2), QString());
    EXPECT_EQ(list.itemData(-1), 0);
}

TEST(QuorvelListBox, HoldsAtMost32767Items)
{
    QuorvelListBox list;
    QStringList texts(QuorvelListBox::MaxCount, QStringLiteral("x"));
    list.setItems(texts);
    ASSERT_EQ(list.count(), QuorvelListBox::MaxCount);

    QSignalSpy errors(&list, &QuorvelListBox::errorOccurred);
    EXPECT_FALSE(list.addItem(QStringLiteral("one more")));
    texts.append(QStringLiteral("one more"));
    list.setItems(QStringList{QStringLiteral("kept")});
    list.setItems(texts);
    ASSERT_EQ(errors.count(), 2);
    EXPECT_EQ(errors.at(0).first().toString(), InsertError);
    EXPECT_EQ(errors.at(1).first().toString(), InsertError);
    EXPECT_EQ(list.items(), QStringList{QStringLiteral("kept")});
}

TEST(QuorvelListBox, AComparisonThatRemovesAnItemEndsTheSortWithTheIndexError)
{
    QuorvelListBox list;
    list.setItems({QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")});
    QSignalSpy errors(&list, &QuorvelListBox::errorOccurred);
    EXPECT_FALSE(list.setComparison([&list](const QString& s1, const QString& s2) {
        if (list.count() == 3)
            list.removeItem(0);
        return QString::compare(s1, s2);
    }));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.first().first().toString(), IndexError);
    // The sort changed nothing beyond what the comparison did.
    EXPECT_EQ(list.items(), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
}

// A comparison may assign another one while it runs, which destroys the one that runs unless
// the widget keeps it for the call; no item is lost or doubled.
TEST(QuorvelListBox, AComparisonMayAssignAnotherWhileItSorts)
{
    QuorvelListBox list;
    list.setItems({QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")});
    bool assigned = false;
    EXPECT_TRUE(list.setComparison([&](const QString& s1, const QString& s2) {
        if (!assigned) {
            assigned = true;
            list.setComparison(Descending);
        }
        return QString::compare(s1, s2);
    }));
    QStringList items = list.items();
    items.sort();
    EXPECT_EQ(items, QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

TEST(QuorvelListBox, KeepsATextAsTheListBoxDoes)
{
    const struct {
        const char* name;
        QString given;
        QString kept;
    } cases[] = {
        {"Latin letters", QStringLiteral("Zoë Ærøskøbing"), QStringLiteral("Zoë Ærøskøbing")},
        {"empty", QString(), QString()},
        {"cut at a zero character", QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), QStringLiteral("ab")},
        {"cut after 255 characters", QString(300, QLatin1Char('a')),
         QString(QuorvelListBox::MaxTextLength, QLatin1Char('a'))},
        {"255 characters whole", QString(QuorvelListBox::MaxTextLength, QLatin1Char('b')),
         QString(QuorvelListBox::MaxTextLength, QLatin1Char('b'))},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        QuorvelListBox list;
        ASSERT_TRUE(list.addItem(row.given));
        EXPECT_EQ(list.item(0), row.kept);
        list.setItems({row.given});
        EXPECT_EQ(list.items(), QStringList{row.kept});
    }
}

// A layout keeps the widget; the list box's window inside it is made anew when sorted changes,
// and takes the old one's place: it fills the widget, shows, and comes in the tab order where
// the widget stands.
TEST(QuorvelListBox, StaysInItsLayoutAndTabOrderWhenTheListBoxWindowIsMadeAnew)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* before = new QPushButton(QStringLiteral("before"));
    auto* list = new QuorvelListBox;
    auto* after = new QPushButton(QStringLiteral("after"));
    layout->addWidget(before);
    layout->addWidget(list);
    layout->addWidget(after);
    list->setItems({QStringLiteral("b"), QStringLiteral("a")});
    form.resize(300, 400);
    form.show();

    const QListView* first = Window(*list);
    ASSERT_NE(first, nullptr);
    QSignalSpy sortedChanged(list, &QuorvelListBox::sortedChanged);
    list->setSorted(true);
    EXPECT_EQ(sortedChanged.count(), 1);
    EXPECT_EQ(list->items(), QStringList({QStringLiteral("a"), QStringLiteral("b")}));

    for (const bool sorted : {true, false}) {
        SCOPED_TRACE(sorted ? "sorted switched on" : "a sort switches it off");
        if (!sorted)
            list->setComparison({});
        EXPECT_EQ(list->isSorted(), sorted);
        EXPECT_EQ(layout->indexOf(list), 1);
        const QListView* window = Window(*list);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(list->findChildren<QListView*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->geometry(), list->rect());
        EXPECT_EQ(NextTabStops(before, 2), (std::vector<const QWidget*>{window, after}));
        EXPECT_EQ(list->focusProxy(), window);
    }
}

TEST(QuorvelListBox, TellsWhenTheSelectedRowIsAnother)
{
    QuorvelListBox list;
    list.setItems({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")});
    list.show();
    QSignalSpy changed(&list, &QuorvelListBox::currentRowChanged);
    const auto told = [&changed] {
        std::vector<int> rows;
        for (const QList<QVariant>& signal : changed)
            rows.push_back(signal.first().toInt());
        changed.clear();
        return rows;
    };

    list.setCurrentRow(1);
    EXPECT_EQ(told(), std::vector<int>{1});
    // The user's click, in the list box's own window.
    QListView& window = *Window(list);
    window.selectionModel()->select(window.model()->index(2, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(list.currentRow(), 2);
    EXPECT_EQ(told(), std::vector<int>{2});
    list.insertItem(0, QStringLiteral("d"));
    EXPECT_EQ(list.currentRow(), 3);
    EXPECT_EQ(told(), std::vector<int>{3});
    list.addItem(QStringLiteral("e"));
    EXPECT_EQ(told(), std::vector<int>{});
    list.setComparison({});
    EXPECT_EQ(list.currentRow(), -1);
    EXPECT_EQ(told(), std::vector<int>{-1});

    list.setCurrentRow(0);
    list.setSorted(true);
    EXPECT_EQ(told(), (std::vector<int>{0, -1}));
    list.setCurrentRow(4);
    list.removeItem(4);
    EXPECT_EQ(told(), (std::vector<int>{4, -1}));
}

// The control's rule: every creation of its window sets about to the version, so a value
// written before the widget shows, or before sorted changes, does not last.
TEST(QuorvelListBox, AboutIsTheVersionAgainWhenTheListBoxWindowIsMade)
{
    QuorvelListBox list;
    EXPECT_EQ(list.about(), 0.99);
    list.setAbout(1.5);
    EXPECT_EQ(list.about(), 1.5);
    list.show();
    EXPECT_EQ(list.about(), 0.99);
    list.setAbout(2.5);
    EXPECT_EQ(list.about(), 2.5);
    list.setSorted(true);
    EXPECT_EQ(list.about(), 0.99);
}

TEST(QuorvelListBox, ItsPropertiesAreReachedByName)
{
    QuorvelListBox list;
    const QStringList texts = {QStringLiteral("y"), QStringLiteral("x")};
    EXPECT_TRUE(list.setProperty("items", texts));
    EXPECT_TRUE(list.setProperty("itemHeight", 24));
    EXPECT_TRUE(list.setProperty("about", 1.25));
    EXPECT_EQ(list.items(), texts);
    EXPECT_EQ(list.itemHeight(), 24);
    EXPECT_EQ(list.about(), 1.25);
    EXPECT_TRUE(list.setProperty("sorted", true));
    EXPECT_EQ(list.property("items").toStringList(), QStringList({QStringLiteral("x"), QStringLiteral("y")}));
}
