/*
 * Turns the description of a font or colour into Qt's own QFont or QColor. Font() builds a new
 * QFont at each call: families first, then size, then style bits. The colour has no place in a
 * QFont, so ColorToQColor converts it separately, looking a system colour up in the application's
 * palette at that moment.
 */
#include "platform/controls/TFont.h"

#include "platform/text/Utf8.h"

#include <QFontMetricsF>
#include <QGuiApplication>

#include <cmath>

namespace {

// Fonts that programs commonly name, with the metric-compatible font that stands in for each
// where it is not installed.
QString MetricCompatible(const QString& family)
{
    static const std::pair<const char*, const char*> substitutes[] = {
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    for (const auto& [name, substitute] : substitutes)
        if (family.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(substitute);
    return {};
}

} // namespace

QColor ColorToQColor(TColor color)
{
    if (color & 0x80000000u)
        return QGuiApplication::palette().color(static_cast<QPalette::ColorRole>(color & 0xFF));
    // Red is the lowest byte: 0x00FF0000 gives (0, 0, 255), which is blue.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

QFont TFont::Font() const
{
    QFont font;
    const QString family = Utf8ToQString(FName);
    QStringList families{family};
    if (const QString substitute = MetricCompatible(family); !substitute.isEmpty())
        families.append(substitute);
    font.setFamilies(families);
    // A height of 0 takes neither branch and keeps the default font's size.
    if (FHeight < 0) {
        font.setPixelSize(-FHeight);
    } else if (FHeight > 0) {
        // A cell height: the em size whose ascent and descent add up to it.
        font.setPixelSize(FHeight);
        const QFontMetricsF metrics(font);
        const qreal cell = metrics.ascent() + metrics.descent();
        // Height 16 with a measured cell of 20 gives 256 / 20 = 12.8, so 13 pixels; Qt refuses
        // sizes below 1.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(FHeight * FHeight / cell))));
    }
    font.setBold(FStyle & fsBold);
    font.setItalic(FStyle & fsItalic);
    font.setUnderline(FStyle & fsUnderline);
    font.setStrikeOut(FStyle & fsStrikeOut);
    return font;
}
