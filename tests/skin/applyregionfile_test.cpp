/*
 * Checks applyRegionFile, which reads a region file and sets the rows it lists as a widget's mask.
 * Files come either from skin::buildRegionFile scanning an image or from raw bytes. The mask is
 * clipped to the widget's size, an empty file clears it, and a file that cannot be read returns
 * false and leaves the mask unchanged. Each test gets a fresh temporary folder and a 40 x 30
 * window.
 */
#include "skin/ui/applyregionfile.h"

#include "skin/regionfile.h"
#include "support/application.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace zirbel;

namespace {

class ApplyRegionFileTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { zirbel::test::ensureApplication<QApplication>(); }

    // The window matches the 40 x 30 mask image, so scanned rows map one to one onto the window's
    // pixels.
    void SetUp() override { window.resize(40, 30); }

    QString file(const char *name) const { return dir.filePath(QLatin1String(name)); }

    QTemporaryDir dir;
    QWidget window;
};

TEST_F(ApplyRegionFileTest, TheScannedOutlineBecomesTheWindowMask)
{
    // A window-sized mask: white corners cut off, a white hole in the middle.
    QImage mask(40, 30, QImage::Format_RGB32);
    mask.fill(Qt::black);
    // Black pixels are kept and white ones cut away; the three white rectangles become two notched
    // corners and a hole.
    for (const QRect &white : {QRect(0, 0, 5, 5), QRect(35, 25, 5, 5), QRect(15, 10, 10, 10)}) {
        for (int y = white.top(); y <= white.bottom(); ++y) {
            for (int x = white.left(); x <= white.right(); ++x)
                mask.setPixel(x, y, qRgb(255, 255, 255));
        }
    }
    const QString rgn = file("rgn");
    ASSERT_TRUE(skin::buildRegionFile(mask, rgn));

    EXPECT_TRUE(applyRegionFile(&window, rgn));
    const QRegion expected = QRegion(0, 0, 40, 30) - QRegion(0, 0, 5, 5) - QRegion(35, 25, 5, 5) -
                             QRegion(15, 10, 10, 10);
    // The expected mask is the full rectangle minus the same three rectangles.
    EXPECT_EQ(window.mask(), expected);
}

TEST_F(ApplyRegionFileTest, RecordsBeyondTheWindowAreCutOff)
{
    const QString rgn = file("rgn");
    // Row 2 from column 30 to 60, and a row below the window.
    ASSERT_TRUE(test::writeFile(rgn, QByteArray("\x1E\x00\x3C\x00\x02\x00\x03\x00"
                                                "\x00\x00\x05\x00\x64\x00\x65\x00",
                                                16)));
    EXPECT_TRUE(applyRegionFile(&window, rgn));
    // The window is 40 pixels wide, so the row from column 30 keeps only columns 30 to 39, a width
    // of 10; the row below the 30-pixel-high window adds nothing.
    EXPECT_EQ(window.mask(), QRegion(30, 2, 10, 1));
}

TEST_F(ApplyRegionFileTest, AnEmptyFileMakesTheWindowRectangularAgain)
{
    window.setMask(QRegion(0, 0, 10, 10));
    const QString rgn = file("rgn");
    ASSERT_TRUE(test::writeFile(rgn, QByteArray()));
    EXPECT_TRUE(applyRegionFile(&window, rgn));
    // An empty QRegion means no mask, so the window is drawn as a full rectangle again.
    EXPECT_TRUE(window.mask().isEmpty());
}

TEST_F(ApplyRegionFileTest, AFileThatCannotBeReadLeavesTheShape)
{
    const QRegion shape(2, 2, 10, 10);
    window.setMask(shape);
    EXPECT_FALSE(applyRegionFile(&window, file("missing")));
    EXPECT_EQ(window.mask(), shape);
    // A folder exists but cannot be read as a file, so it fails just as a missing file does.
    EXPECT_FALSE(applyRegionFile(&window, dir.path())) << "a folder";
    EXPECT_EQ(window.mask(), shape);
}

} // namespace
