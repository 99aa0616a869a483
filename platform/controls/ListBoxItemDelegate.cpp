#include "platform/controls/ListBoxItemDelegate.h"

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
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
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

bool ListBoxItemDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                    const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // The row shows as much of its text as fits beside the indent, in the part of it inside the
    // view: a scroll bar covers the rest.
    const QRect row = option.rect.intersected(view->viewport()->rect());
    const QString text = ShownText(index);
    const qreal width = QFontMetricsF(option.font).horizontalAdvance(text, TextLayout(option));
    const bool fits = width <= row.width() - TextIndent;
    // An empty text takes a tooltip down; the tooltip goes when the mouse leaves the row.
    QToolTip::showText(event->globalPos(), fits ? QString() : TooltipOf(text), view->viewport(), row);
    event->setAccepted(!fits);
    return true;
}

void ListBoxItemDelegate::SetItemHeight(int itemHeight)
{
    FItemHeight = itemHeight;
    emit sizeHintChanged(QModelIndex());
}
