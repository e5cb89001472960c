/*
 * Builds the two skins' Theme values and turns skin.ini palette numbers into colours. Each theme
 * function starts from a default Theme and sets its fields one by one, so any field it leaves
 * alone keeps the default from theme.h. Each label style's colour is a palette number, and it only
 * becomes a QColor through paletteColour.
 */
#include "theme.h"

#include <array>

namespace zirbel::skingen {

// Graphite never sets woven, so it keeps the default false and its body has no texture.
Theme graphiteTheme()
{
    Theme t;
    t.name = QStringLiteral("Graphite");
    t.cornerRadius = 7;
    t.bodyTop = QColor(0x4a, 0x50, 0x5a);
    t.bodyBottom = QColor(0x2b, 0x2f, 0x36);
    t.edge = QColor(0x12, 0x14, 0x18);
    t.bevelLight = QColor(0x6b, 0x73, 0x80);
    t.bevelDark = QColor(0x24, 0x27, 0x2d);
    t.panelTop = QColor(0x0f, 0x12, 0x16);
    t.panelBottom = QColor(0x17, 0x1b, 0x21);
    t.panelBorder = QColor(0x0a, 0x0c, 0x0f);
    t.panelShine = QColor(255, 255, 255, 34);
    t.wordmark = QColor(0x8f, 0x98, 0xa5);
    t.glyph = QColor(0x9a, 0xa3, 0xaf);

    t.symbol = QColor(0xc8, 0xcf, 0xd8);
    t.symbolHover = QColor(0x5f, 0xd8, 0xf0);
    t.symbolPressed = QColor(0x7d, 0x86, 0x92);
    t.hoverWash = QColor(255, 255, 255, 30);
    t.pressWash = QColor(0, 0, 0, 70);
    t.closeHover = QColor(0xd9, 0x45, 0x4c);
    t.closeHoverSymbol = QColor(0xff, 0xff, 0xff);
    t.plateTop = QColor(0x55, 0x5c, 0x67);
    t.plateBottom = QColor(0x3a, 0x3f, 0x48);
    t.plateBorder = QColor(0x18, 0x1b, 0x20);
    t.plateShine = QColor(255, 255, 255, 40);
    t.accentTop = QColor(0x4c, 0xd0, 0xec);
    t.accentBottom = QColor(0x1f, 0x97, 0xb8);
    t.accentBorder = QColor(0x0c, 0x3f, 0x4f);
    t.onAccent = QColor(0x0d, 0x1f, 0x27);

    t.groove = QColor(0x14, 0x17, 0x1c);
    t.grooveShine = QColor(255, 255, 255, 28);
    t.thumbTop = QColor(0xe9, 0xed, 0xf2);
    t.thumbBottom = QColor(0xa9, 0xb1, 0xbc);
    t.thumbBorder = QColor(0x14, 0x17, 0x1c);
    t.activeTop = QColor(0x7d, 0xe2, 0xf6);
    t.activeBottom = QColor(0x22, 0xa3, 0xc4);
    t.activeBorder = QColor(0x0c, 0x3f, 0x4f);

    // Labels are {palette number, points, bold}. Through paletteColour, 15 gives white
    // (255,255,255), 11 gives (0,255,255) for the bold time, and 7 gives (192,192,192).
    t.title = {15, 9, false};
    t.time = {11, 9, true};
    t.count = {7, 9, false};
    return t;
}

// Linen is the only theme here that turns woven on, and it has the larger corner radius of the two
// (10 against 7).
Theme linenTheme()
{
    Theme t;
    t.name = QStringLiteral("Linen");
    t.cornerRadius = 10;
    t.woven = true;
    t.bodyTop = QColor(0xf8, 0xf4, 0xec);
    t.bodyBottom = QColor(0xe4, 0xdc, 0xcd);
    t.edge = QColor(0x9c, 0x90, 0x7c);
    t.bevelLight = QColor(0xff, 0xff, 0xff);
    t.bevelDark = QColor(0xd2, 0xc8, 0xb6);
    t.panelTop = QColor(0xfe, 0xfc, 0xf7);
    t.panelBottom = QColor(0xf6, 0xf1, 0xe7);
    t.panelBorder = QColor(0xbd, 0xb2, 0x9e);
    // This panel shine is black at low alpha, where Graphite's is white.
    t.panelShine = QColor(0, 0, 0, 16);
    t.wordmark = QColor(0x8a, 0x7f, 0x6c);
    t.glyph = QColor(0x7c, 0x72, 0x62);

    t.symbol = QColor(0x45, 0x4a, 0x52);
    t.symbolHover = QColor(0x17, 0x6b, 0x87);
    t.symbolPressed = QColor(0x9a, 0x93, 0x86);
    t.hoverWash = QColor(255, 255, 255, 150);
    t.pressWash = QColor(0x6b, 0x5a, 0x3c, 40);
    t.closeHover = QColor(0xd2, 0x3f, 0x45);
    t.closeHoverSymbol = QColor(0xff, 0xff, 0xff);
    t.plateTop = QColor(0xff, 0xfe, 0xfb);
    t.plateBottom = QColor(0xeb, 0xe4, 0xd7);
    t.plateBorder = QColor(0xb3, 0xa7, 0x92);
    t.plateShine = QColor(255, 255, 255, 200);
    t.accentTop = QColor(0x2f, 0x8c, 0xab);
    t.accentBottom = QColor(0x17, 0x62, 0x7e);
    t.accentBorder = QColor(0x0f, 0x45, 0x5a);
    t.onAccent = QColor(0xff, 0xff, 0xff);

    t.groove = QColor(0xcf, 0xc5, 0xb2);
    t.grooveShine = QColor(255, 255, 255, 190);
    t.thumbTop = QColor(0xff, 0xff, 0xff);
    t.thumbBottom = QColor(0xd8, 0xce, 0xbb);
    t.thumbBorder = QColor(0x6e, 0x64, 0x52);
    t.activeTop = QColor(0x3a, 0x9d, 0xbd);
    t.activeBottom = QColor(0x17, 0x62, 0x7e);
    t.activeBorder = QColor(0x0f, 0x45, 0x5a);

    // These palette numbers give dark text: 0 is (0,0,0), 1 is (0,0,128) and 3 is (0,128,128).
    t.title = {0, 9, false};
    t.time = {1, 9, true};
    t.count = {3, 9, false};
    return t;
}

QColor paletteColour(int n)
{
    // The static table is built once, on the first call, and every later call shares it.
    static const std::array<QRgb, 16> palette = {
        qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
        qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
        qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255)};
    // Masking with 15 keeps every int inside the 16 entries. For example, 17 gives entry 1,
    // (0,0,128), and -1 gives entry 15, white.
    return QColor(palette[size_t(n & 15)]);
}

} // namespace zirbel::skingen
