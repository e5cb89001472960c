/*
 * Checks how the lyric window's look is stored in the [lyric] section of option.ini. Colours are
 * stored as decimal texts of a BGR colour value, and fonts as a name, a size and True/False flags.
 * readLyricAppearance fills each missing key from the shipped look and keeps each present key
 * exactly as it parses, even when the value does not parse. The write functions put the fields
 * back so that a later read returns the same look.
 */
#include "lyrics/lyricappearance.h"

#include "platform/inifile.h"
#include "settings/optionfile.h"
#include "support/testsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace zirbel;
using namespace zirbel::lyrics;

namespace {

TEST(LyricAppearance, ColoursAreBgrDecimalTexts)
{
    // colorRef puts red in the low byte, green in the next byte and blue in the third, so (0x12,
    // 0x34, 0x56) gives 0x563412.
    EXPECT_EQ(colorRef(255, 0, 0), 255u);
    EXPECT_EQ(colorRef(0, 0xC0, 0), 0xC000u);
    EXPECT_EQ(colorRef(0x12, 0x34, 0x56), 0x563412u);
    // Pure blue is 0xFF0000, which is written as the decimal 16711680 and reads back to the same
    // value.
    EXPECT_EQ(colorText(colorRef(0, 0, 255)), QStringLiteral("16711680"));
    EXPECT_EQ(colorFromText(QStringLiteral("16711680")), colorRef(0, 0, 255));
    // System colours have the high bit set and read back from their signed text.
    EXPECT_EQ(colorText(0x80000008u), QStringLiteral("-2147483640"));
    // 0x80000008 taken as a signed 32-bit number is -2147483648 + 8, which gives the negative
    // text; reading it must give back the value with the high bit set.
    EXPECT_EQ(colorFromText(QStringLiteral("-2147483640")), 0x80000008u);
    EXPECT_EQ(colorFromText(QStringLiteral("0")), 0u);
    // Text that is not a number reads as 0, not as the shipped colour.
    EXPECT_EQ(colorFromText(QStringLiteral("red")), 0u);
}

// What the window is given, in the order of the struct.
QStringList fields(const LyricAppearance &a)
{
    // Turning every field into text lets one EXPECT_EQ compare two whole looks and print the field
    // that differs.
    return {a.fontName,
            QString::number(a.fontSize),
            QString::number(a.fontBold),
            QString::number(a.fontItalic),
            QString::number(a.fontUnderline),
            QString::number(a.fontStrikethru),
            colorText(a.foreColor),
            colorText(a.nowColor),
            colorText(a.backColor)};
}

TEST(LyricAppearance, MissingKeysTakeTheShippedLookAndKeysThereStayAsTheyRead)
{
    // The shipped look is the first option.ini's.
    const LyricAppearance shipped = shippedLyricAppearance();
    // Reading the option.ini kept in the source tree's data folder must give exactly the built-in
    // defaults.
    EXPECT_EQ(fields(readLyricAppearance(
                  OptionFile(zirbel::test::sourceDir() + QStringLiteral("/data/option.ini")))),
              fields(shipped));
    // In the defaults, neither text colour equals the background.
    EXPECT_NE(shipped.foreColor, shipped.backColor);
    EXPECT_NE(shipped.nowColor, shipped.backColor);

    // Each case writes its bytes to a fresh option.ini and applies change to a copy of the shipped
    // look; the read look must match that copy.
    struct Case
    {
        const char *file;
        // What the file changes of the shipped look.
        std::function<void(LyricAppearance &)> change;
    } cases[] = {
        {"",
         [](LyricAppearance &) {
         }},
        {"[lyric]\r\n",
         [](LyricAppearance &) {
         }},
        {"[lyric]\r\nbackcolor=255\r\nfontbold=True\r\n",
         [](LyricAppearance &a) {
             // Only the keys present change, and the other fields keep their shipped values;
             // fontbold reads the same True text that writeLyricFont writes.
             a.backColor = 255;
             a.fontBold = true;
         }},
        // Black on black, chosen: kept.
        {"[lyric]\r\nforecolor=0\r\nnowcolor=0\r\nbackcolor=0\r\nfontname=0\r\nfontsize=0\r\n",
         [](LyricAppearance &a) {
             // A present key wins even when its value makes the text invisible or makes the font
             // name a digit.
             a.foreColor = a.nowColor = a.backColor = 0;
             a.fontName = QStringLiteral("0");
             a.fontSize = 0;
         }},
        {"[lyric]\r\nfontsize=big\r\nforecolor=red\r\n",
         [](LyricAppearance &a) {
             // Unparsable values still count as present keys, so they read as 0 instead of falling
             // back to the shipped look.
             a.fontSize = 0;
             a.foreColor = 0;
         }},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("option.ini"));
        // An empty text means no file is written at all, which covers an option.ini that does not
        // exist.
        if (*c.file) {
            ASSERT_TRUE(zirbel::test::writeFile(path, c.file));
        }
        LyricAppearance expected = shipped;
        c.change(expected);
        EXPECT_EQ(fields(readLyricAppearance(OptionFile(path))), fields(expected)) << c.file;
    }
}

TEST(LyricAppearance, TheFontCommandsFormats)
{
    QTemporaryDir dir;
    // In a fresh folder the option.ini starts out absent, so the writes below produce every key
    // that is read back.
    const OptionFile options(dir.filePath(QStringLiteral("option.ini")));
    LyricAppearance chosen;
    chosen.fontName = QStringLiteral("宋体");
    chosen.fontSize = 10.5;
    chosen.fontBold = true;
    chosen.fontUnderline = true;
    chosen.foreColor = colorRef(0xC0, 0xC0, 0xC0);
    // writeLyricFont stores the font fields and forecolor, while nowcolor and backcolor have their
    // own writers.
    writeLyricFont(options, chosen);
    writeNowColor(options, colorRef(255, 0, 0));
    writeBackColor(options, colorRef(0, 0, 0x40));
    const auto written = [&](const char *key) {
        return platform::readIni(options.path(), QStringLiteral("lyric"), QLatin1String(key));
    };
    EXPECT_EQ(written("fontname"), QStringLiteral("宋体"));
    // The size keeps its fraction only when it has one: 10.5 stays 10.5, and 9 below is written
    // without a trailing .0.
    EXPECT_EQ(written("fontsize"), QStringLiteral("10.5"));
    EXPECT_EQ(written("fontbold"), QStringLiteral("True"));
    EXPECT_EQ(written("fontitalic"), QStringLiteral("False"));
    EXPECT_EQ(written("fontunderline"), QStringLiteral("True"));
    EXPECT_EQ(written("fontstrikethru"), QStringLiteral("False"));
    // 0xC0C0C0 is 12632256; red alone is 255; blue 0x40 in the third byte gives 0x400000, which is
    // 4194304.
    EXPECT_EQ(written("forecolor"), QStringLiteral("12632256"));
    EXPECT_EQ(written("nowcolor"), QStringLiteral("255"));
    EXPECT_EQ(written("backcolor"), QStringLiteral("4194304"));

    chosen.fontSize = 9;
    writeLyricFont(options, chosen);
    EXPECT_EQ(written("fontsize"), QStringLiteral("9"));

    // Reading back after the writes gives the chosen look, so the written and read formats agree.
    const LyricAppearance read = readLyricAppearance(options);
    EXPECT_EQ(read.fontName, chosen.fontName);
    EXPECT_EQ(read.fontSize, 9);
    EXPECT_TRUE(read.fontBold);
    EXPECT_TRUE(read.fontUnderline);
    EXPECT_EQ(read.foreColor, chosen.foreColor);
    EXPECT_EQ(read.nowColor, colorRef(255, 0, 0));
    EXPECT_EQ(read.backColor, colorRef(0, 0, 0x40));
}

} // namespace
