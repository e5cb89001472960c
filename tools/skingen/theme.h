#pragma once

#include <QColor>
#include <QString>

namespace zirbel::skingen {

// How one text label of the display looks. colour is a number of the 16-colour palette
// that skin.ini uses.
struct LabelStyle
{
    int colour = 0;
    int points = 9;
    bool bold = false;
};

// Everything that tells one skin from the other: its colours, its outline and its labels.
struct Theme
{
    QString name;
    int cornerRadius = 8;
    // A faint woven texture over the body (not the display).
    bool woven = false;

    QColor bodyTop, bodyBottom;
    QColor edge;                  // the outermost ring of pixels
    QColor bevelLight, bevelDark; // the ring inside it, top and bottom
    QColor panelTop, panelBottom; // the display
    QColor panelBorder, panelShine;
    QColor wordmark;
    QColor glyph; // the volume and balance signs

    QColor symbol, symbolHover, symbolPressed;
    QColor hoverWash, pressWash; // plates of the flat title-row buttons
    QColor closeHover, closeHoverSymbol;
    QColor plateTop, plateBottom, plateBorder, plateShine;  // transport buttons
    QColor accentTop, accentBottom, accentBorder, onAccent; // the play button

    QColor groove, grooveShine;
    QColor thumbTop, thumbBottom, thumbBorder;
    QColor activeTop, activeBottom, activeBorder;

    LabelStyle time, title, count;
};

// The font face of every label; it covers Chinese titles.
inline constexpr const char *kLabelFont = "WenQuanYi Zen Hei";

Theme graphiteTheme();
Theme linenTheme();

// Colour n (0..15) of skin.ini's palette.
QColor paletteColour(int n);

} // namespace zirbel::skingen
