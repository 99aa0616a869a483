#pragma once
// Paints a list box's items: every row ItemHeight pixels high, the text in the list box's
// font, tabs expanded to a stop every 8 average character widths when the list box asks for
// tab stops, and shown as a plain space when it does not.

#include <QStyledItemDelegate>

class ListBoxItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    ListBoxItemDelegate(int itemHeight, bool expandTabs, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void SetItemHeight(int itemHeight);

private:
    int FItemHeight;
    bool FExpandTabs;
};
