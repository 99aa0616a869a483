#pragma once
// A font as a form asks for it: a family name, a height, a colour and a style. Every control
// on a form uses the form's font.

#include <QColor>
#include <QFont>
#include <QPalette>

#include <cstdint>
#include <string>

// A colour: a plain colour 0x00BBGGRR, or a system colour, which is the colour of a palette
// role of the running system (bit 31 set, the role in the low byte).
using TColor = std::uint32_t;

inline constexpr TColor SystemColor(QPalette::ColorRole role)
{
    return 0x80000000u | static_cast<TColor>(role);
}

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clWindowText = SystemColor(QPalette::WindowText);
inline constexpr TColor clWindow = SystemColor(QPalette::Window);
inline constexpr TColor clBtnText = SystemColor(QPalette::ButtonText);

QColor ColorToQColor(TColor color);

enum TFontStyle : std::uint8_t {
    fsBold = 0x1,
    fsItalic = 0x2,
    fsUnderline = 0x4,
    fsStrikeOut = 0x8,
};
// A set of TFontStyle bits.
using TFontStyles = std::uint8_t;

class TFont {
public:
    // The family name, in UTF-8. Arial, Times New Roman and Courier New fall
    // back on their metric-compatible Liberation fonts where they are not installed.
    const std::string& Name() const { return FName; }
    void SetName(const std::string& name) { FName = name; }

    // Negative: the character height in pixels (the font's em size); positive: the cell height
    // (ascent plus descent) in pixels.
    int Height() const { return FHeight; }
    void SetHeight(int height) { FHeight = height; }

    TColor Color() const { return FColor; }
    void SetColor(TColor color) { FColor = color; }

    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style) { FStyle = style; }

    // The Qt font of this description.
    QFont Font() const;

    bool operator==(const TFont&) const = default;

private:
    std::string FName = "Arial";
    int FHeight = -12;
    TColor FColor = clWindowText;
    TFontStyles FStyle = 0;
};
