#include "platform/controls/ListBoxItemDelegate.h"

#include "platform/controls/FocusMark.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>
#include <QToolTip>

namespace {

constexpr int TabStopInAverageCharacters = 8;
constexpr int TextIndent = 2;

// A tooltip of the text itself, wrapped where it is wider than half the screen. Qt shows a text
// that might be markup as markup: such a text goes as the markup of itself, its spaces kept.
QString TooltipOf(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace

ListBoxItemDelegate::ListBoxItemDelegate(int itemHeight, bool expandTabs, QObject* parent)
    : QStyledItemDelegate(parent), FItemHeight(itemHeight), FExpandTabs(expandTabs)
{
}

QString ListBoxItemDelegate::ShownText(const QModelIndex& index) const
{
    QString text = index.data(Qt::DisplayRole).toString();
    if (!FExpandTabs)
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

QTextOption ListBoxItemDelegate::TextLayout(const QStyleOptionViewItem& option) const
{
    QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
    layout.setWrapMode(QTextOption::NoWrap);
    if (FExpandTabs)
        layout.setTabStopDistance(TabStopInAverageCharacters * option.fontMetrics.averageCharWidth());
    return layout;
}

void ListBoxItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    // The style's own focus mark is a faint dotted line: the row with the focus gets a mark that
    // stands out instead.
    background.state &= ~QStyle::State_HasFocus;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = option.state & QStyle::State_HasFocus;
    if ((focused && !selected) || (selected && !HighlightStandsOut(option.palette)))
        DrawMark(*painter, option.rect, MarkColour(option.palette));
    painter->save();
    painter->setFont(option.font);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRectF(option.rect).adjusted(TextIndent, 0, 0, 0), ShownText(index), TextLayout(option));
    painter->restore();
}

QSize ListBoxItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), FItemHeight};
}

QString ListBoxItemDelegate::WholeTextIfCut(const QAbstractItemView& view, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    // The row shows as much of its text as fits beside the indent, in the part of it inside the
    // view: a scroll bar covers the rest.
    const QRect row = option.rect.intersected(view.viewport()->rect());
    const QString text = ShownText(index);
    const qreal width = QFontMetricsF(option.font).horizontalAdvance(text, TextLayout(option));
    return width <= row.width() - TextIndent ? QString() : TooltipOf(text);
}

bool ListBoxItemDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                    const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString whole = WholeTextIfCut(*view, option, index);
    // An empty text takes a tooltip down; the tooltip goes when the mouse leaves the row.
    QToolTip::showText(event->globalPos(), whole, view->viewport(), option.rect.intersected(view->viewport()->rect()));
    event->setAccepted(!whole.isEmpty());
    return true;
}

void ListBoxItemDelegate::SetItemHeight(int itemHeight)
{
    FItemHeight = itemHeight;
    // The view has to ask for the sizes again. The invalid index names no single row, as the
    // height holds for all of them.
    emit sizeHintChanged(QModelIndex());
}
