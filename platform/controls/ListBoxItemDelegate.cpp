/*
 * Draws list rows of one fixed height in two passes: the style paints the background and selection
 * without text, then the text is drawn on top with the list's own indent and tab handling. The
 * height set by SetItemHeight reaches the view through sizeHint.
 */
#include "platform/controls/ListBoxItemDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextOption>

namespace {

constexpr int TabStopInAverageCharacters = 8;
constexpr int TextIndent = 2;

} // namespace

ListBoxItemDelegate::ListBoxItemDelegate(int itemHeight, bool expandTabs, QObject* parent)
    : QStyledItemDelegate(parent), FItemHeight(itemHeight), FExpandTabs(expandTabs)
{
}

void ListBoxItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // Must follow initStyleOption, which fills in the row's text; otherwise the style would draw
    // it as well.
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    QString text = index.data(Qt::DisplayRole).toString();
    QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
    layout.setWrapMode(QTextOption::NoWrap);
    // With an average character width of 7 pixels, tab stops lie 56 pixels apart. Without
    // expansion a tab takes the room of one space.
    if (FExpandTabs)
        layout.setTabStopDistance(TabStopInAverageCharacters * option.fontMetrics.averageCharWidth());
    else
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));

    const bool selected = option.state & QStyle::State_Selected;
    // The view uses the same painter for other rows, so font and pen are put back afterwards.
    painter->save();
    painter->setFont(option.font);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRectF(option.rect).adjusted(TextIndent, 0, 0, 0), text, layout);
    painter->restore();
}

QSize ListBoxItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), FItemHeight};
}

void ListBoxItemDelegate::SetItemHeight(int itemHeight)
{
    FItemHeight = itemHeight;
    // The view has to ask for the sizes again. The invalid index names no single row, as the
    // height holds for all of them.
    emit sizeHintChanged(QModelIndex());
}
