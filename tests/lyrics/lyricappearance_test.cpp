#include "lyrics/lyricappearance.h"

#include "app/optionfile.h"
#include "platform/inifile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zirbel;
using namespace zirbel::lyrics;

namespace {

TEST(LyricAppearance, ColoursAreBgrDecimalTexts)
{
    EXPECT_EQ(colorRef(255, 0, 0), 255u);
    EXPECT_EQ(colorRef(0, 0xC0, 0), 0xC000u);
    EXPECT_EQ(colorRef(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(colorText(colorRef(0, 0, 255)), QStringLiteral("16711680"));
    EXPECT_EQ(colorFromText(QStringLiteral("16711680")), colorRef(0, 0, 255));
    // System colours have the high bit set and read back from their signed text.
    EXPECT_EQ(colorText(0x80000008u), QStringLiteral("-2147483640"));
    EXPECT_EQ(colorFromText(QStringLiteral("-2147483640")), 0x80000008u);
    EXPECT_EQ(colorFromText(QStringLiteral("0")), 0u);
    EXPECT_EQ(colorFromText(QStringLiteral("red")), 0u);
}

TEST(LyricAppearance, MissingSectionAndTheFontCommandsFormats)
{
    QTemporaryDir dir;
    const OptionFile options(dir.filePath(QStringLiteral("option.ini")));
    const LyricAppearance missing = readLyricAppearance(options);
    EXPECT_EQ(missing.fontName, QStringLiteral("0"));
    EXPECT_EQ(missing.fontSize, 0);
    EXPECT_FALSE(missing.fontBold || missing.fontItalic || missing.fontUnderline ||
                 missing.fontStrikethru);
    EXPECT_EQ(missing.foreColor, 0u);
    EXPECT_EQ(missing.nowColor, 0u);
    EXPECT_EQ(missing.backColor, 0u);

    LyricAppearance chosen;
    chosen.fontName = QStringLiteral("宋体");
    chosen.fontSize = 10.5;
    chosen.fontBold = true;
    chosen.fontUnderline = true;
    chosen.foreColor = colorRef(0xC0, 0xC0, 0xC0);
    writeLyricFont(options, chosen);
    writeNowColor(options, colorRef(255, 0, 0));
    writeBackColor(options, colorRef(0, 0, 0x40));
    const auto written = [&](const char *key) {
        return platform::ReadIni(options.path(), QStringLiteral("lyric"), QLatin1String(key));
    };
    EXPECT_EQ(written("fontname"), QStringLiteral("宋体"));
    EXPECT_EQ(written("fontsize"), QStringLiteral("10.5"));
    EXPECT_EQ(written("fontbold"), QStringLiteral("True"));
    EXPECT_EQ(written("fontitalic"), QStringLiteral("False"));
    EXPECT_EQ(written("fontunderline"), QStringLiteral("True"));
    EXPECT_EQ(written("fontstrikethru"), QStringLiteral("False"));
    EXPECT_EQ(written("forecolor"), QStringLiteral("12632256"));
    EXPECT_EQ(written("nowcolor"), QStringLiteral("255"));
    EXPECT_EQ(written("backcolor"), QStringLiteral("4194304"));

    chosen.fontSize = 9;
    writeLyricFont(options, chosen);
    EXPECT_EQ(written("fontsize"), QStringLiteral("9"));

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
