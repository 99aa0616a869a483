#pragma once
// Paints a list box's items: every row ItemHeight pixels high, the text in the list box's
// font, tabs expanded to a stop every 8 average character widths when the list box asks for
// tab stops, and shown as a plain space when it does not. A row whose text does not fit shows
// the whole text in a tooltip while the mouse rests on it. The row with the keyboard focus, and
// a selected row whose highlight does not stand out, carry a mark that does (FocusMark.h).

#include <QStyledItemDelegate>

class QTextOption;

class ListBoxItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    ListBoxItemDelegate(int itemHeight, bool expandTabs, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    void SetItemHeight(int itemHeight);

    // The tooltip of a row whose text does not fit it in the view: the whole text; empty when
    // the text fits.
    QString WholeTextIfCut(const QAbstractItemView& view, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const;

private:
    // The item's text as the row shows it, and how it is laid out in the row.
    QString ShownText(const QModelIndex& index) const;
    QTextOption TextLayout(const QStyleOptionViewItem& option) const;

    int FItemHeight;
    bool FExpandTabs;
};
