#pragma once

#include <QString>
#include <QtGlobal>

namespace zirbel {
class OptionFile;
}

// The lyric window's appearance, section "lyric" of option.ini. A key that is there is
// taken as it reads (a colour "0" is black, a face "0" and a size 0 go to the font
// selection as they are); a missing key takes the shipped appearance, so that a settings
// file without the section (deleted, or from an older version) does not make the window
// black on black.
namespace zirbel::lyrics {

// A colour as option.ini keeps it: 0x00BBGGRR, or a system colour when the high bit is
// set (its low byte is the system colour's number).
using ColorRef = quint32;

inline constexpr ColorRef kSystemColor = 0x80000000u;

constexpr ColorRef colorRef(int red, int green, int blue)
{
    return ColorRef(red & 0xFF) | ColorRef(green & 0xFF) << 8 | ColorRef(blue & 0xFF) << 16;
}
constexpr int redOf(ColorRef c)
{
    return int(c & 0xFF);
}
constexpr int greenOf(ColorRef c)
{
    return int(c >> 8 & 0xFF);
}
constexpr int blueOf(ColorRef c)
{
    return int(c >> 16 & 0xFF);
}

// The decimal text a colour is written as, and the colour of such a text (an integer,
// negative for system colours as a signed 32-bit value; anything else reads as black).
QString colorText(ColorRef color);
ColorRef colorFromText(const QString &text);

struct LyricAppearance
{
    QString fontName = QStringLiteral("0");
    double fontSize = 0;
    bool fontBold = false;
    bool fontItalic = false;
    bool fontUnderline = false;
    bool fontStrikethru = false;
    ColorRef foreColor = 0;
    ColorRef nowColor = 0;
    ColorRef backColor = 0;
};

// The appearance the player ships in its first option.ini: light lines on a dark ground,
// the sung line in amber.
LyricAppearance shippedLyricAppearance();

LyricAppearance readLyricAppearance(const OptionFile &options);

// The font command's keys, in its order: fontname, fontbold, fontitalic, fontsize (the
// text of a 32-bit float), fontstrikethru, fontunderline ("True"/"False"), forecolor.
void writeLyricFont(const OptionFile &options, const LyricAppearance &appearance);
void writeNowColor(const OptionFile &options, ColorRef color);
void writeBackColor(const OptionFile &options, ColorRef color);

} // namespace zirbel::lyrics
