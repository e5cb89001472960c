#include "lyrics/lyricsync.h"

#include <gtest/gtest.h>

using namespace zirbel::lyrics;

namespace {

TEST(LyricSync, HighlightFollowsTheTimeKeys)
{
    const QStringList lines = {QStringLiteral("[00:10]a"), QStringLiteral("[00:12]b"),
                               QStringLiteral("[00:12.50]c"), QStringLiteral("[01:05]d")};
    const struct
    {
        const char *now;
        int label;
    } cases[] = {
        {"00:00", 1}, // before the first line the first line is highlighted
        {"00:10", 1}, {"00:11", 1},
        {"00:12", 3},               // equal keys: the last line whose key is not after now
        {"00:59", 3}, {"01:05", 4}, // the last line from its time on
        {"59:59", 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.now);
        EXPECT_EQ(highlightIndex(lines, QString::fromLatin1(c.now)), c.label);
    }
    EXPECT_EQ(highlightIndex({}, QStringLiteral("00:30")), 0) << "no lines: the header";
    const QStringList sameKeys = {QStringLiteral("[00:10]a"), QStringLiteral("[00:12]b"),
                                  QStringLiteral("[00:12]c")};
    EXPECT_EQ(highlightIndex(sameKeys, QStringLiteral("00:12")), 3);
}

TEST(LyricSync, CentringAndBannerArithmetic)
{
    // Inner height 4000, a label 300 high at 2000 in the strip: the strip goes up so the
    // label's middle sits at 2000.
    EXPECT_EQ(centredStripTop(4000, 300, 2000), 2000 - 150 - 2000);
    // Rounded first, halved with integer division.
    EXPECT_EQ(centredStripTop(4001.4, 301.6, 99.5), 2000 - 151 - 100);
    EXPECT_EQ(bannerStripTop(4455, 285), 2227 - 142);

    const struct
    {
        double left, width, stripWidth, next;
    } steps[] = {
        {300, 2000, 3975, 200},     // moves 100 to the left
        {-1850, 2000, 3975, -1950}, // right end at 150: still moving
        {-1900, 2000, 3975, 3975},  // right end at 100: back in at the right edge
        {4000, 2000, 3975, 3975},   // beyond the right edge (after a narrowing resize)
        {3975, 2000, 3975, 3875},   // at the right edge it moves on
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.left);
        EXPECT_EQ(nextBannerLeft(s.left, s.width, s.stripWidth), s.next);
    }
}

TEST(LyricSync, LinesLieBelowTheHeader)
{
    EXPECT_TRUE(lineTops(0, {}).empty());
    // Line 1 360 below the header's bottom, each further line 100 below the last.
    EXPECT_EQ(lineTops(0, {285, 285, 285}), (std::vector<double>{645, 1030, 1415}));
    EXPECT_EQ(stripHeight(1415, 285, 4000), 5700);
}

TEST(LyricSync, OneSecondEarlierAndLater)
{
    const struct
    {
        const char *entry, *earlier, *later;
    } cases[] = {
        {"[01:00.50]x", "[00:59.50]x", "[01:01.50]x"},
        {"[00:00]y", "[00:00]y", "[00:01]y"},
        {"[00:10]z", "[00:09]z", "[00:11]z"},
        {"[02:59]x", "[02:58]x", "[03:00]x"},
        {"[59:30]y", "[59:29]y", "[59:30]y"},
        {"[10:05.99]z", "[10:04.99]z", "[10:06.99]z"},
        {"[00:00.75]w", "[00:00.75]w", "[00:01.75]w"},
        {"[00:10.500]v", "[00:09.500]v", "[00:11.500]v"}, // three fraction digits stay
        {"[1x:yz]odd", "[1x:yz]odd", "[1x:yz]odd"},       // not a time: left alone
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        const QString entry = QString::fromLatin1(c.entry);
        EXPECT_EQ(shiftedEarlier(entry), QString::fromLatin1(c.earlier));
        EXPECT_EQ(shiftedLater(entry), QString::fromLatin1(c.later));
    }
    QString entry = QStringLiteral("[00:02]a");
    for (int i = 0; i < 3; ++i)
        entry = shiftedEarlier(entry);
    EXPECT_EQ(entry, QStringLiteral("[00:00]a")) << "00:00 is as early as it gets";
}

} // namespace
