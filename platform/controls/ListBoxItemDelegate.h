#pragma once
// Paints a list box's items: every row ItemHeight pixels high, the text in the list box's
// font, tabs expanded to a stop every 8 average character widths when the list box asks for
// tab stops, and shown as a plain space when it does not. A row whose text does not fit shows
// the whole text in a tooltip while the mouse rests on it.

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

private:
    // The item's text as the row shows it, and how it is laid out in the row.
    QString ShownText(const QModelIndex& index) const;
    QTextOption TextLayout(const QStyleOptionViewItem& option) const;

    int FItemHeight;
    bool FExpandTabs;
};
