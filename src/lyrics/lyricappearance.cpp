/*
 * Converts lyric colours between their option.ini text and 32-bit values, and reads and writes the
 * lyric window's font and colours through an OptionFile. readLyricAppearance starts from the
 * shipped appearance and replaces a field only when its key is present. The three writers split
 * the keys: the font command's keys with the foreground colour, then the highlight and background
 * colours each on their own.
 */
#include "lyrics/lyricappearance.h"

#include "settings/optionfile.h"

namespace zirbel::lyrics {

QString colorText(ColorRef color)
{
    // System colours have the high bit set and are written as the signed 32-bit value.
    return QString::number(qint32(color));
}

ColorRef colorFromText(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    // The range admits both the signed text colorText writes and the plain unsigned one, so
    // "-2147483648" and "2147483648" both read as 0x80000000. A non-number or a value outside the
    // range reads as black, 0.
    if (!ok || value < -2147483648LL || value > 4294967295LL)
        return 0;
    // Going through quint64 keeps the two's-complement bits of a negative value, so "-2147483647"
    // gives 0x80000001, the same as the text "2147483649".
    return ColorRef(quint64(value) & 0xFFFFFFFFu);
}

LyricAppearance shippedLyricAppearance()
{
    LyricAppearance a;
    a.fontName = QStringLiteral("WenQuanYi Zen Hei");
    a.fontSize = 13;
    a.foreColor = colorRef(0xD8, 0xD8, 0xD8);
    a.nowColor = colorRef(0xFF, 0xB0, 0x20);
    a.backColor = colorRef(0x18, 0x1C, 0x24);
    return a;
}

LyricAppearance readLyricAppearance(const OptionFile &options)
{
    LyricAppearance a = shippedLyricAppearance();
    if (options.contains(option::LyricFontName))
        a.fontName = options.read(option::LyricFontName);
    // A size key that is present but does not read as a number gives 0, not the shipped 13, and 0
    // goes to the font selection as it is.
    if (options.contains(option::LyricFontSize) &&
        !options.readReal(option::LyricFontSize, a.fontSize))
        a.fontSize = 0;
    options.readBool(option::LyricFontBold, a.fontBold);
    options.readBool(option::LyricFontItalic, a.fontItalic);
    options.readBool(option::LyricFontUnderline, a.fontUnderline);
    options.readBool(option::LyricFontStrikethru, a.fontStrikethru);
    // Each colour key that is present replaces its shipped colour; a present key that is not an
    // integer in range becomes black.
    for (const auto &[key, color] : {std::pair{&option::LyricForeColor, &a.foreColor},
                                     {&option::LyricNowColor, &a.nowColor},
                                     {&option::LyricBackColor, &a.backColor}}) {
        if (options.contains(*key))
            *color = colorFromText(options.read(*key));
    }
    return a;
}

void writeLyricFont(const OptionFile &options, const LyricAppearance &appearance)
{
    // Only the foreground colour is written with the font; writeNowColor and writeBackColor store
    // the other two colours, each from its own command.
    options.write(option::LyricFontName, appearance.fontName);
    options.writeBool(option::LyricFontBold, appearance.fontBold);
    options.writeBool(option::LyricFontItalic, appearance.fontItalic);
    // A 32-bit float's shortest text: 9, 10.5.
    options.write(option::LyricFontSize,
                  QString::number(double(float(appearance.fontSize)), 'g', 7));
    options.writeBool(option::LyricFontStrikethru, appearance.fontStrikethru);
    options.writeBool(option::LyricFontUnderline, appearance.fontUnderline);
    options.write(option::LyricForeColor, colorText(appearance.foreColor));
}

void writeNowColor(const OptionFile &options, ColorRef color)
{
    options.write(option::LyricNowColor, colorText(color));
}

void writeBackColor(const OptionFile &options, ColorRef color)
{
    options.write(option::LyricBackColor, colorText(color));
}

} // namespace zirbel::lyrics
