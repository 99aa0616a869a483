/*
 * Picks a mark's colour by measured contrast and paints it as an outline. MarkColour relies on
 * HighlightStandsOut, which holds ContrastRatio against MarkContrast; DrawMark takes the colour it
 * is given unchecked.
 */
#include "platform/controls/FocusMark.h"

#include <QPainter>
#include <QPalette>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace {

constexpr int MarkWidth = 2;

// The relative luminance of a colour in sRGB.
double Luminance(const QColor& colour)
{
    // Undoes sRGB's gamma on a channel from 0 to 1, since the weights below hold only for linear
    // light.
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

} // namespace

double ContrastRatio(const QColor& one, const QColor& other)
{
    const double first = Luminance(one);
    const double second = Luminance(other);
    // Larger over smaller, so argument order doesn't matter; white on black gives 1.05 / 0.05 =
    // 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

bool HighlightStandsOut(const QPalette& palette)
{
    return ContrastRatio(palette.color(QPalette::Highlight), palette.color(QPalette::Base)) >= MarkContrast;
}

QColor MarkColour(const QPalette& palette)
{
    return palette.color(HighlightStandsOut(palette) ? QPalette::Highlight : QPalette::Text);
}

void DrawMark(QPainter& painter, const QRect& area, const QColor& colour)
{
    painter.save();
    painter.setPen(QPen(colour, MarkWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // A brush left set would fill over the row background already painted.
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A pen of even width straddles its line: inset by half of it, the mark lies inside.
    painter.drawRect(QRectF(area).adjusted(MarkWidth / 2.0, MarkWidth / 2.0, -MarkWidth / 2.0, -MarkWidth / 2.0));
    painter.restore();
}
