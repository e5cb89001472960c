/*
 * Tests how skin values and layout are computed. labelStyle and sliderPlace read comma lists from
 * skin.ini into optional fields, where a field that does not parse stays unset. paletteColour maps
 * the sixteen colour indexes. SpriteSheet cuts a picture into numbered cells, and buttonSheet and
 * buttonCell choose which sheet and cell a button shows for its look. readPicture loads a file
 * whatever its suffix, and nextSkinIndex cycles through the skin list. clampToScreen and
 * autoHidePosition place the window in twips against the screen's edges.
 */
#include "skin/docking.h"
#include "skin/skinfile.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zirbel::skin;

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(SkinFile, ALabelListGivesPlaceColourFontAndBold)
{
    // The fields are x, y, colour index, point size, face and bold. Colour 14 is taken from the
    // palette, so it gives (255, 255, 0).
    const LabelStyle style = labelStyle(S("120,30,14,9,宋体,True"));
    EXPECT_EQ(style.x, 120.0);
    EXPECT_EQ(style.y, 30.0);
    EXPECT_EQ(style.colour, QColor(255, 255, 0));
    EXPECT_EQ(style.size, 9.0);
    EXPECT_EQ(style.face, S("宋体"));
    EXPECT_EQ(style.bold, true);

    // Bold may be a number; a colour outside the palette and text that is no number set
    // nothing.
    const LabelStyle odd = labelStyle(S("1x,,16,9,Sans,0"));
    EXPECT_EQ(odd.x, std::nullopt);
    EXPECT_EQ(odd.y, std::nullopt);
    EXPECT_EQ(odd.colour, std::nullopt);
    EXPECT_EQ(odd.bold, false);
    EXPECT_EQ(labelStyle(S("1,2,3,4,Sans,maybe")).bold, std::nullopt);

    // A missing key reads "0": x 0 and nothing else.
    const LabelStyle missing = labelStyle(S("0"));
    EXPECT_EQ(missing.x, 0.0);
    EXPECT_EQ(missing.y, std::nullopt);
    EXPECT_EQ(missing.face, std::nullopt);
}

TEST(SkinFile, AColourNumberIsCutTowardZeroAndAnyOtherNumberIsNoColour)
{
    // Numbers no integer holds must not reach the integer conversion (the sanitizer build
    // stops at it).
    const struct
    {
        const char *colour;
        std::optional<QColor> expected;
    } cases[] = {
        {"15.9", QColor(255, 255, 255)}, {"-0.5", QColor(0, 0, 0)}, {"inf", std::nullopt},
        {"-inf", std::nullopt},          {"nan", std::nullopt},     {"1e300", std::nullopt},
        {"-4294967296", std::nullopt},   {"16", std::nullopt},      {"-1", std::nullopt},
    };
    for (const auto &c : cases) {
        // Only the third field, the colour, varies, so 15.9 is cut to 15 (white) and -0.5 to 0
        // (black).
        EXPECT_EQ(labelStyle(S("0,0,") + S(c.colour) + S(",9")).colour, c.expected) << c.colour;
    }
}

TEST(SkinFile, ASliderListWithFourFieldsSetsTheThumbAndTheHeightOnly)
{
    // With four fields the order is thumb height, thumb width, thumb top and height, so the
    // slider's place and width stay unset.
    const SliderPlace four = sliderPlace(S("270,435,-15,255"));
    EXPECT_EQ(four.thumbHeight, 270.0);
    EXPECT_EQ(four.thumbWidth, 435.0);
    EXPECT_EQ(four.thumbTop, -15.0);
    EXPECT_EQ(four.height, 255.0);
    EXPECT_EQ(four.x, std::nullopt);
    EXPECT_EQ(four.y, std::nullopt);
    EXPECT_EQ(four.width, std::nullopt);
    // In a seven-field list the last field is the width.
    EXPECT_EQ(sliderPlace(S("1,2,3,4,5,6,7")).width, 7.0);
}

TEST(SkinFile, PaletteEnds)
{
    EXPECT_EQ(paletteColour(0), QColor(0, 0, 0));
    EXPECT_EQ(paletteColour(7), QColor(192, 192, 192));
    EXPECT_EQ(paletteColour(15), QColor(255, 255, 255));
    // Only indexes 0 to 15 are colours.
    EXPECT_EQ(paletteColour(-1), std::nullopt);
    EXPECT_EQ(paletteColour(16), std::nullopt);
}

TEST(SkinFile, SpriteCellsRunLeftToRightThenTopToBottom)
{
    // A 3 x 2 sheet of 10 x 4 cells, each filled with the colour of its number, and one
    // column of pixels left over.
    QImage image(21, 12, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    for (int n = 0; n < 6; ++n)
        painter.fillRect((n % 2) * 10, (n / 2) * 4, 10, 4, QColor(n * 40, 0, 0));
    painter.end();
    // The cells are 10 x 4: 12 rows / 3 gives a height of 4, and 21 columns / 2 gives a width of
    // 10 with one column left over. Cell n therefore starts at x (n % 2) * 10 and y (n / 2) * 4.
    SpriteSheet sheet(3, 2);
    // A sheet without a picture gives a null cell instead of failing.
    EXPECT_TRUE(sheet.cell(0).isNull());
    sheet.setImage(image);
    for (int n = 0; n < 6; ++n) {
        const QImage cell = sheet.cell(n);
        ASSERT_EQ(cell.size(), QSize(10, 4)) << n;
        EXPECT_EQ(cell.pixelColor(0, 0), QColor(n * 40, 0, 0)) << n;
        EXPECT_EQ(cell.pixelColor(9, 3), QColor(n * 40, 0, 0)) << n;
    }
    // Numbers past the last cell (6 of 6) and negative ones give a null image.
    EXPECT_TRUE(sheet.cell(6).isNull());
    EXPECT_TRUE(sheet.cell(-1).isNull());
}

TEST(SkinFile, APictureReadsByItsNameOrElseByItsContent)
{
    QTemporaryDir dir;
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    const QDir folder(dir.path());
    ASSERT_TRUE(picture.save(folder.filePath(S("main.png")), "PNG"));
    ASSERT_TRUE(picture.save(folder.filePath(S("背景.BMP")), "BMP"));
    ASSERT_TRUE(picture.save(folder.filePath(S("named-wrong.bmp")), "PNG"));
    ASSERT_TRUE(picture.save(folder.filePath(S("no-suffix")), "PNG"));
    // The wrong-suffix and no-suffix files are PNG data, so they can only load if the content is
    // looked at. The upper-case BMP suffix checks that suffix case does not matter.
    for (const char *name : {"main.png", "背景.BMP", "named-wrong.bmp", "no-suffix"}) {
        const QImage read = readPicture(folder.filePath(S(name)));
        ASSERT_EQ(read.size(), QSize(3, 2)) << name;
        EXPECT_EQ(read.pixelColor(2, 1), QColor(10, 200, 30)) << name;
    }
    EXPECT_TRUE(readPicture(folder.filePath(S("missing.png"))).isNull());
}

TEST(SkinFile, ButtonCellsOfEveryLook)
{
    struct Case
    {
        int button;
        ButtonLook look;
        int mode;
        int sheet;
        int cell;
    };
    using enum ButtonLook;
    // Buttons 0 to 5 use sheet 0 and buttons 6 to 11 use sheet 1, where the normal cell is the
    // button's place on its sheet, pressed and disabled add 6, and hover adds 12 (button 7
    // pressed: 1 + 6 = 7). Button 12 uses sheet 2 with one cell per mode: normal is the mode,
    // pressed adds 4 and hover adds 8 (mode 3 pressed: 3 + 4 = 7).
    const Case cases[] = {
        {0, Normal, 0, 0, 0},     {1, Disabled, 0, 0, 7}, {2, Disabled, 0, 0, 8},
        {5, Hover, 0, 0, 17},     {6, Normal, 0, 1, 0},   {7, Pressed, 0, 1, 7},
        {10, Disabled, 0, 1, 10}, {11, Hover, 0, 1, 17},  {12, Normal, 2, 2, 2},
        {12, Pressed, 3, 2, 7},   {12, Hover, 1, 2, 9},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(buttonSheet(c.button), c.sheet) << c.button;
        EXPECT_EQ(buttonCell(c.button, c.look, c.mode), c.cell) << c.button;
    }
}

TEST(SkinFile, CyclingWrapsAfterTheLastSkin)
{
    EXPECT_EQ(nextSkinIndex(0, 3), 1); // also a missing index key, which reads 0
    EXPECT_EQ(nextSkinIndex(1, 3), 2);
    EXPECT_EQ(nextSkinIndex(2, 3), 0);
    // An index at or past the count restarts at 0, and with a single skin the index stays 0.
    EXPECT_EQ(nextSkinIndex(7, 3), 0);
    EXPECT_EQ(nextSkinIndex(0, 1), 0);
}

// A 1920 x 1080 pixel screen at 15 twips per pixel, a window of 300 x 100 pixels.
constexpr double kScreenW = 1920 * 15.0;
constexpr double kScreenH = 1080 * 15.0;
constexpr double kW = 300 * 15.0;
constexpr double kH = 100 * 15.0;
const QSizeF kScreen(kScreenW, kScreenH);
// Twips per pixel on each axis. It converts the pointer, given in screen pixels, to twips.
const QPointF kTpp(15, 15);

TEST(Docking, ADragPastAnEdgeEndsFlushAgainstIt)
{
    // Only the edges that overflow move: here both x and y are pulled back to 0, while the window
    // inside the screen below keeps its place.
    EXPECT_EQ(clampToScreen(QRectF(-300, -20, kW, kH), kScreen), QPointF(0, 0));
    EXPECT_EQ(clampToScreen(QRectF(kScreenW - 100, kScreenH, kW, kH), kScreen),
              QPointF(kScreenW - kW, kScreenH - kH));
    EXPECT_EQ(clampToScreen(QRectF(3000, 4000, kW, kH), kScreen), QPointF(3000, 4000));
}

TEST(Docking, EachEdgeHidesAndShowsWithThePointer)
{
    struct Case
    {
        const char *name;
        QPointF window;
        QPoint pointer;
        double seepix;
        QPointF expected;
        bool inside;
    };
    // The middle of the screen, far from every edge, so a docked window hides.
    const QPoint away(960, 540);
    // A window flush with an edge hides and leaves seepix twips showing, so on the left x becomes
    // 100 - kW. The pointer (2, 250) is at 30 twips, within the 100-twip strip, and its y of 3750
    // twips is within the window's 3000 to 4500, so the window comes back. On the right, pixel
    // 1919 gives 28785 twips, which is past kScreenW - 100 = 28700. In the corners, left is chosen
    // over top and right over bottom.
    const Case cases[] = {
        {"left, away", {0, 3000}, away, 100, {100 - kW, 3000}, false},
        {"left, hidden, pointer on the strip", {100 - kW, 3000}, {2, 250}, 100, {0, 3000}, true},
        {"top, away", {3000, 0}, away, 100, {3000, 100 - kH}, false},
        {"right, away", {kScreenW - kW, 3000}, away, 100, {kScreenW - 100, 3000}, false},
        {"right, hidden, pointer on the strip",
         {kScreenW - 100, 3000},
         {1919, 210},
         100,
         {kScreenW - kW, 3000},
         true},
        {"bottom, away", {3000, kScreenH - kH}, away, 100, {3000, kScreenH - 100}, false},
        {"top-left corner hides to the left", {0, 0}, away, 100, {100 - kW, 0}, false},
        {"bottom-right corner hides to the right",
         {kScreenW - kW, kScreenH - kH},
         away,
         100,
         {kScreenW - 100, kScreenH - kH},
         false},
        {"no edge", {3000, 3000}, away, 100, {3000, 3000}, false},
        // seepix 0: nothing of the window shows, yet the screen's first column still
        // counts as inside through the window's right edge.
        {"left, seepix 0, pointer at x 0", {-kW, 3000}, {0, 250}, 0, {0, 3000}, true},
    };
    for (const Case &c : cases) {
        const AutoHide step =
            autoHidePosition(QRectF(c.window, QSizeF(kW, kH)), kScreen, c.pointer, kTpp, c.seepix);
        EXPECT_EQ(step.topLeft, c.expected) << c.name;
        EXPECT_EQ(step.inside, c.inside) << c.name;
    }
}

} // namespace
