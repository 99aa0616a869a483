#pragma once
// QuorvelListBox: the sorting list box as a Qt widget for any program. It is a list box whose
// items are re-sorted, at once, whenever its owner assigns a comparison: by a binary insertion
// that asks the comparison which of two texts comes first, or, with no comparison, by the
// user's locale, letter case counting. Each item's 32-bit data value travels with its text, tabs
// in a text are expanded to tab stops, and the widget carries the control's version in about.
//
// Cost: a sort with a comparison asks it at most ceil(log2 n) times per item, each call with
// the two texts converted to QString; the sort without one orders the texts by their collation
// keys and asks no callable at all, and is the fast way (doc/control.md has the figures). The
// widget holds at most MaxCount items and shows them all at once in one list view.
//
// When to use something else: for more rows than MaxCount, or rows that a model already holds,
// a QListView over that model with a QSortFilterProxyModel sorts without copying anything.
//
// Texts are any Unicode, kept as 0 to MaxTextLength code points: a longer text is cut after
// them, and a text with a zero character is cut there, as the list box keeps its items.
//
// Errors: no exception leaves the widget. What the control refuses (an index outside the list,
// a full list, a comparison that added or removed items while it sorted) makes the call return
// false, changes nothing the error does not name, and emits errorOccurred with the error's text:
// "List index out of bounds" or "Unable to insert a line". An exception that the comparison
// itself throws passes through to whoever assigned it, with the items as they were.
//
// The widget lives in any layout; the list box's own window inside it is re-created when the
// list box needs another (sorted switched on or off), and stays in its place.

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QuorvelListBoxHost;

class QuorvelListBox : public QWidget {
    Q_OBJECT
    // The texts, in their order. Setting them replaces every item (each with data value 0);
    // more than MaxCount texts change nothing and report "Unable to insert a line".
    Q_PROPERTY(QStringList items READ items WRITE setItems NOTIFY itemsChanged)
    // The list box's own sorted insertion: while true, a text added goes to its place in the
    // locale's order. A sort switches it off, and it stays off.
    Q_PROPERTY(bool sorted READ isSorted WRITE setSorted NOTIFY sortedChanged)
    // The height of a row, in pixels.
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight NOTIFY itemHeightChanged)
    // The control's version number, 0.99. Every creation of the list box's window (when the
    // widget is first shown, and when sorted changes) sets it to the version again, so another
    // value written here lasts only until then.
    Q_PROPERTY(double about READ about WRITE setAbout)

public:
    // Which of two texts comes first: negative when s1 goes before s2, zero when they rank
    // equal, positive when s1 goes after s2. A form designer cannot hold one: it is set in code.
    using Comparison = std::function<int(const QString& s1, const QString& s2)>;

    static constexpr int MaxCount = 32767;
    static constexpr int MaxTextLength = 255;

    explicit QuorvelListBox(QWidget* parent = nullptr);
    ~QuorvelListBox() override;

    int count() const;
    // The text and the data value of the item at row; an empty text and 0 for a row outside.
    QString item(int row) const;
    qint32 itemData(int row) const;
    QStringList items() const;
    void setItems(const QStringList& texts);

    // Appends a text with its data value (at its sorted place while sorted is on); false with
    // "Unable to insert a line" when the list is full.
    bool addItem(const QString& text, qint32 data = 0);
    // Inserts at a row from 0 to count(); false with the error when the row is outside or the
    // list is full.
    bool insertItem(int row, const QString& text, qint32 data = 0);
    bool removeItem(int row);
    void clear();

    // Stores the comparison and sorts the items by it at once; an empty one sorts by the locale.
    // Every assignment sorts, the same comparison again too. False with the error when the sort
    // failed; the items are then as they were, or as the comparison left them.
    bool setComparison(Comparison comparison);
    // A member function of an object as the comparison; the object must outlive its use.
    template <class T>
    bool setComparison(T* object, int (T::*compare)(const QString&, const QString&))
    {
        return setComparison(
            [object, compare](const QString& s1, const QString& s2) { return (object->*compare)(s1, s2); });
    }
    // Sorts again by the comparison last assigned (by the locale when none was).
    bool sortItems();
    bool hasComparison() const;

    bool isSorted() const;
    void setSorted(bool sorted);
    int itemHeight() const;
    void setItemHeight(int height);
    double about() const;
    void setAbout(double value);

    // The selected row, -1 when none is. Selecting a row outside the list changes nothing and
    // reports the error; -1 selects none. A sort, and a change of sorted, leave none selected.
    int currentRow() const;
    bool setCurrentRow(int row);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void errorOccurred(const QString& message);
    // After every change of the items made through the widget, a sort's included.
    void itemsChanged();
    void sortedChanged(bool sorted);
    void itemHeightChanged(int height);
    // Whenever the selected row is another: selected by the user or by setCurrentRow, moved or
    // taken away by a change of the items.
    void currentRowChanged(int row);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class QuorvelListBoxHost;
    std::unique_ptr<QuorvelListBoxHost> d;
};
