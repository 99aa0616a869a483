#pragma once
// How a list box marks the keyboard focus and the selected row so that they can be seen: in a
// colour that stands out against the list's background by at least 3 : 1 (WCAG's contrast for
// what is not text), whatever the palette. The theme's highlight colour where it does; else the
// text colour, which stands out in every usable palette. A dark palette's highlight may not
// (qt6ct's "darker" gives 1.6 : 1 against its base).

#include <QColor>

class QPainter;
class QPalette;
class QRect;

// The contrast ratio of two colours, from 1 (the same luminance) to 21 (black and white).
double ContrastRatio(const QColor& one, const QColor& other);

// The least contrast a mark has against the background it stands on.
inline constexpr double MarkContrast = 3.0;

// Whether a row filled with the palette's highlight stands out against its base.
bool HighlightStandsOut(const QPalette& palette);

// The colour of the focus mark: the highlight where it stands out against the base, else the
// text colour.
QColor MarkColour(const QPalette& palette);

// Draws the mark, 2 pixels wide, just inside area.
void DrawMark(QPainter& painter, const QRect& area, const QColor& colour);
