/*
 * Tests the region code, which turns a mask picture into a region. regionRecords scans the mask
 * row by row and writes one record for each run of non-white pixels. regionFromRecords reads the
 * records back into a QRegion clipped to a bound. buildRegionFile writes the records to a file.
 * The helpers go both ways: recordBytes encodes records and parse decodes them, so expectations
 * can be written as numbers instead of bytes. maskOf and shapedMask draw masks, and
 * expectRegionIsTheOpaquePixels compares a region with its mask pixel by pixel.
 */
#include "skin/regionfile.h"

#include "support/testsupport.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

using namespace zirbel;
using namespace zirbel::skin;

namespace {

using Record = std::array<int, 4>; // x1, x2, y1, y2

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kInk = qRgb(40, 80, 120);

// Keeps only the low 16 bits of each field and writes the low byte first, so a negative field
// comes out in two's complement: -2 is written as FE FF.
QByteArray recordBytes(const std::vector<Record> &records)
{
    QByteArray bytes;
    for (const Record &r : records) {
        for (const int field : r) {
            bytes.append(char(field & 0xFF));
            bytes.append(char((field >> 8) & 0xFF));
        }
    }
    return bytes;
}

std::vector<Record> parse(const QByteArray &bytes)
{
    // Any trailing partial record is reported here, and the loop below skips it.
    EXPECT_EQ(bytes.size() % kRegionRecordSize, 0);
    std::vector<Record> records;
    const auto field = [&](qsizetype at) {
        // Reading through qint16 makes the value signed, so bytes FE FF give -2 and not 65534.
        return int(qint16(quint16(quint8(bytes[at])) | quint16(quint8(bytes[at + 1]) << 8)));
    };
    for (qsizetype at = 0; at + kRegionRecordSize <= bytes.size(); at += kRegionRecordSize)
        records.push_back({field(at), field(at + 2), field(at + 4), field(at + 6)});
    return records;
}

// A mask drawn from rows of text: '#' opaque, '.' white.
QImage maskOf(const std::vector<const char *> &rows)
{
    // The first row sets the width. Every row must be at least that long and the list must not be
    // empty. Any character other than '#' is white.
    const int width = int(std::strlen(rows.front()));
    QImage mask(width, int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < width; ++x)
            mask.setPixel(x, y, rows[size_t(y)][x] == '#' ? kInk : kWhite);
    }
    return mask;
}

// A skin-like outline: a disc with a rectangular hole, a round hole and a detached
// square, on white.
QImage shapedMask(int side)
{
    QImage mask(side, side, QImage::Format_RGB32);
    mask.fill(kWhite);
    QPainter painter(&mask);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(kInk));
    // All sizes scale with side, so side 1 rounds every shape to nothing and gives an all-white
    // mask whose region must be empty.
    painter.drawEllipse(QRect(0, 0, side * 3 / 4, side * 3 / 4));
    painter.drawRect(QRect(side * 4 / 5, side * 4 / 5, side / 6, side / 6));
    painter.setBrush(Qt::white);
    painter.drawRect(QRect(side / 5, side / 4, side / 6, side / 10));
    painter.drawEllipse(QRect(side / 3, side / 2, side / 8, side / 8));
    return mask;
}

// The non-white pixels of a mask, pixel by pixel.
void expectRegionIsTheOpaquePixels(const QRegion &region, const QImage &mask)
{
    int wrong = 0;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            // Alpha is masked off here because the scan ignores it, as
            // OnlyPureWhiteIsOutsideWhateverTheImageFormat shows.
            const bool opaque = (mask.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
            if (region.contains(QPoint(x, y)) != opaque)
                ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    // An empty region has a null bounding rectangle, which no rectangle contains, so emptiness is
    // accepted on its own.
    EXPECT_TRUE(mask.rect().contains(region.boundingRect()) || region.isEmpty());
}

TEST(RegionFile, RunsOfOpaquePixelsBecomeRecordsInScanOrder)
{
    struct Case
    {
        const char *name;
        std::vector<const char *> rows;
        std::vector<Record> records;
    };
    // Each record is {x1, x2, y1, y2}, with x1 the first opaque column, x2 one past the last, and
    // y2 = y1 + 1. For example, "..##" gives {2, 4, 0, 1}.
    const std::vector<Case> cases = {
        {"a white mask has no records", {"....", "...."}, {}},
        {"a one-pixel white border gives one record per inner row",
         {".....", ".###.", ".###.", ".###.", "....."},
         {{1, 4, 1, 2}, {1, 4, 2, 3}, {1, 4, 3, 4}}},
        {"two blocks in a row, left one first", {"..##..###."}, {{2, 4, 0, 1}, {6, 9, 0, 1}}},
        {"runs touching the edges start at 0 and end at the width",
         {"##..##", "######"},
         {{0, 2, 0, 1}, {4, 6, 0, 1}, {0, 6, 1, 2}}},
        {"single pixels", {"#.#", ".#."}, {{0, 1, 0, 1}, {2, 3, 0, 1}, {1, 2, 1, 2}}},
    };
    for (const Case &c : cases) {
        const QImage mask = maskOf(c.rows);
        EXPECT_EQ(parse(regionRecords(mask)), c.records) << c.name;
    }
}

TEST(RegionFile, OnlyPureWhiteIsOutsideWhateverTheImageFormat)
{
    QImage mask(4, 1, QImage::Format_RGB32);
    mask.setPixel(0, 0, kWhite);
    // Lowering a single channel by one makes the pixel opaque, so only exactly 255, 255, 255
    // counts as outside.
    mask.setPixel(1, 0, qRgb(254, 255, 255)); // near white is inside
    mask.setPixel(2, 0, qRgb(255, 255, 254));
    mask.setPixel(3, 0, kWhite);
    const std::vector<Record> expected = {{1, 3, 0, 1}};
    EXPECT_EQ(parse(regionRecords(mask)), expected);

    // A palette bitmap, a 24-bit one and one with alpha scan alike.
    const QImage shape = shapedMask(64);
    const QByteArray reference = regionRecords(shape);
    ASSERT_FALSE(reference.isEmpty());
    for (const QImage::Format format :
         {QImage::Format_Indexed8, QImage::Format_RGB888, QImage::Format_ARGB32}) {
        // The scan compares colours, not raw pixel bits, so an indexed, a 24-bit and an alpha copy
        // of the same picture must give byte-identical records.
        EXPECT_EQ(regionRecords(shape.convertToFormat(format)), reference) << int(format);
    }
    QImage transparentWhite = shape.convertToFormat(QImage::Format_ARGB32);
    transparentWhite.setPixel(0, 0, qRgba(255, 255, 255, 0));
    EXPECT_EQ(regionRecords(transparentWhite), reference) << "alpha is not looked at";
}

TEST(RegionFile, RecordIsFourSignedLittleEndianShorts)
{
    // One run in row 258 from column 1 to the right edge at 300.
    QImage mask(300, 259, QImage::Format_RGB32);
    mask.fill(kWhite);
    for (int x = 1; x < 300; ++x)
        mask.setPixel(x, 258, kInk);
    // Tracing the fields: x1 1 gives 01 00, x2 300 = 0x012C gives 2C 01, y1 258 = 0x0102 gives 02
    // 01, and y2 259 gives 03 01.
    const QByteArray expected("\x01\x00\x2C\x01\x02\x01\x03\x01", 8);
    EXPECT_EQ(regionRecords(mask), expected);

    // Read back signed: a record starting at -2 (0xFFFE) is cut at the bound's left edge.
    const QRegion region =
        regionFromRecords(QByteArray("\xFE\xFF\x05\x00\x00\x00\x01\x00", 8), QRect(0, 0, 10, 10));
    // Columns -2 and -1 fall outside the bound, so x 0 to 5 of row 0 is left.
    EXPECT_EQ(region, QRegion(0, 0, 5, 1));
}

TEST(RegionFile, BuildWritesTheRecordsToTheFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rgn"));
    const QImage mask = shapedMask(100);
    // The stale text is longer than nothing, so the second build below shows the file is truncated
    // and not just overwritten at its start.
    ASSERT_TRUE(test::writeFile(file, "stale bytes of an older scan"));
    ASSERT_TRUE(buildRegionFile(mask, file));
    EXPECT_EQ(test::readFile(file), regionRecords(mask));

    QImage white(30, 20, QImage::Format_RGB32);
    white.fill(kWhite);
    ASSERT_TRUE(buildRegionFile(white, file));
    EXPECT_TRUE(QFileInfo(file).exists());
    // The file must exist even when empty, so an empty file stands for a mask with no opaque
    // pixels.
    EXPECT_EQ(QFileInfo(file).size(), 0) << "a white mask gives an empty file";
}

TEST(RegionFile, BuildFailsWithoutWritingWhatCannotBeWritten)
{
    QTemporaryDir dir;
    const QImage mask = shapedMask(20);
    EXPECT_FALSE(buildRegionFile(mask, dir.filePath(QStringLiteral("missing/folder/rgn"))));

    // Columns past 32767 do not fit a record.
    QImage wide(kMaxMaskSide + 1, 1, QImage::Format_RGB32);
    wide.fill(kInk);
    const QString file = dir.filePath(QStringLiteral("rgn"));
    EXPECT_FALSE(buildRegionFile(wide, file));
    // A failed build must not leave a partial file behind.
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(regionRecords(wide).isEmpty());
}

TEST(RegionFile, RegionOfTheRecordsIsTheOpaquePixels)
{
    for (const int side : {1, 7, 150}) {
        const QImage mask = shapedMask(side);
        const QRegion region = regionFromRecords(regionRecords(mask), mask.rect());
        SCOPED_TRACE(side);
        expectRegionIsTheOpaquePixels(region, mask);

        // Built from ready-made bands, it must work in region arithmetic like one united
        // rectangle by rectangle.
        QRegion united;
        for (const Record &r : parse(regionRecords(mask)))
            united += QRect(r[0], r[2], r[1] - r[0], r[3] - r[2]);
        EXPECT_TRUE(region.xored(united).isEmpty());
        // Subtracting the region shifted one pixel right leaves the leftmost pixel of each run.
        // Matching this against the reference checks that the region built from records also
        // behaves correctly in subtract and translate, not only in xored.
        const QRegion leftEdges = region.subtracted(region.translated(1, 0));
        EXPECT_TRUE(leftEdges.xored(united.subtracted(united.translated(1, 0))).isEmpty());
    }
    // Rows with the same runs become one rectangle, but not across a white row.
    const QImage border = maskOf({".....", ".###.", ".###.", "....."});
    // Rows 1 and 2 have the same run from 1 to 4, so they merge into one 3 x 2 rectangle.
    EXPECT_EQ(regionFromRecords(regionRecords(border), border.rect()), QRegion(1, 1, 3, 2));
    const QImage split = maskOf({".##.", "....", ".##.", ".##."});
    expectRegionIsTheOpaquePixels(regionFromRecords(regionRecords(split), split.rect()), split);
    EXPECT_TRUE(regionFromRecords(QByteArray(), QRect(0, 0, 5, 5)).isEmpty());
}

TEST(RegionFile, RecordsInAnyOrderOrOverlappingGiveTheSameUnion)
{
    const QImage mask = shapedMask(80);
    std::vector<Record> records = parse(regionRecords(mask));
    std::reverse(records.begin(), records.end());
    records.push_back({10, 30, 5, 40}); // a block over rows already listed
    records.push_back({12, 20, 10, 11});
    const QRegion region = regionFromRecords(recordBytes(records), mask.rect());

    QImage expectedMask = mask;
    for (int y = 5; y < 40; ++y) {
        for (int x = 10; x < 30; ++x)
            expectedMask.setPixel(x, y, kInk);
    }
    expectRegionIsTheOpaquePixels(region, expectedMask);
}

TEST(RegionFile, OnlyWholeRecordsInsideTheBoundAreRead)
{
    const QRect bound(0, 0, 20, 10);
    const QByteArray records = recordBytes({{2, 5, 0, 1}, {3, 8, 1, 2}});

    for (int extra = 1; extra < kRegionRecordSize; ++extra) {
        // From 1 to 7 extra bytes of a record covering the whole bound are appended. If any
        // partial record were read, the result would fill the bound.
        QByteArray cut = records + recordBytes({{0, 20, 0, 10}}).left(extra);
        EXPECT_EQ(regionFromRecords(cut, bound), QRegion(2, 0, 3, 1) + QRegion(3, 1, 5, 1))
            << extra << " trailing bytes";
    }

    const QByteArray outside = recordBytes({
        {25, 40, 3, 4},        // right of the mask
        {2, 5, 12, 13},        // below it
        {-30000, 32000, 5, 6}, // across it
        {-5, -1, -8, -2},      // above and left
        {15, 30, 9, 30000},    // over the corner
        {8, 6, 4, 3},          // edges swapped
        {4, 4, 1, 2},          // empty
    });
    // The record across the mask is clipped to row 5, and the corner record is clipped to x 15 to
    // 20 of row 9. The swapped record {8, 6, 4, 3} still covers x 6 to 8 of row 3, while the empty
    // record and the ones fully outside add nothing.
    const QRegion expected = QRegion(0, 5, 20, 1) + QRegion(15, 9, 5, 1) + QRegion(6, 3, 2, 1);
    EXPECT_EQ(regionFromRecords(outside, bound), expected);
}

} // namespace
