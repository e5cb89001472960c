// The skins shipped in skins/: every skin.ini key is there, every picture loads and cuts
// into its grid, every element lies on the window's shape without covering another, the
// mask's edge is hard, and the files are what the skin generator draws.

#include "platform/inifile.h"
#include "skin/skinsfolder.h"

#include "support/application.h"
#include "support/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using namespace zirbel::platform;
using zirbel::test::sourceDir;

namespace {

// Skin positions and sizes are in twips, and pixels() divides by this and reports any remainder.
// So 1500 twips is 100 pixels, while 1510 fails the test and still yields 100.
constexpr int kTwipsPerPixel = 15;

// The pictures of a skin: key of section skin, and the grid it is cut into.
struct Picture
{
    const char *key;
    int rows;
    int columns;
};
// Each picture's width must divide by columns and its height by rows. elements() uses the same
// grids for button cells: button1 and button2 are cut 6 across and 3 down, button3 4 across and 3
// down, so a 360 by 90 button1 gives 60 by 30 cells.
constexpr Picture kPictures[] = {{"main", 1, 1},    {"mask", 1, 1},    {"button1", 3, 6},
                                 {"button2", 3, 6}, {"button3", 3, 4}, {"bar", 3, 2},
                                 {"jdt1", 1, 1},    {"jdt2", 1, 2},    {"himage", 1, 1}};

// Sample label texts: the time, the position in the list; the title is taken as 100
// pixels wide, as long titles are cut by the display anyway.
constexpr const char *kTimeSample = "00:00 / 03:25";
constexpr const char *kCountSample = "12/345";
// Label 1 is measured with this fixed width and the font's height rather than with any text.
constexpr int kTitleWidth = 100;

QString skinsFolder()
{
    return sourceDir() + QStringLiteral("/skins");
}

// Copies the skin names found in skins/ into a vector for ValuesIn, so each name becomes one
// instance of the SkinPackage tests.
std::vector<QString> shippedSkins()
{
    const QStringList skins = zirbel::skin::listSkinsFolder(skinsFolder()).skins;
    return {skins.begin(), skins.end()};
}

// A named rectangle in main-window pixels; the tests check that each lies on the window's shape
// and that no two intersect.
struct Element
{
    QString name;
    QRect rect;
};

// Parameterised by a skin's folder name under skins/. Every helper reads that skin's skin.ini or a
// picture it names, and no parsed value is kept between calls.
class SkinPackage : public ::testing::TestWithParam<QString>
{
protected:
    static void SetUpTestSuite()
    {
        // Label extents come from font metrics.
        zirbel::test::ensureApplication<QGuiApplication>();
    }

    QString folder() const { return skinsFolder() + QLatin1Char('/') + GetParam(); }
    QString ini() const { return folder() + QStringLiteral("/skin.ini"); }
    QString value(const char *section, const QString &key) const
    {
        return readIni(ini(), QLatin1String(section), key);
    }
    // The file name is the key's value in section skin, taken relative to the skin's folder; a
    // file that does not load gives a null QImage, which the tests check for.
    QImage picture(const char *key) const
    {
        return QImage(folder() + QLatin1Char('/') + value("skin", QLatin1String(key)));
    }

    // A comma list with exactly `count` fields, the first `numeric` of them whole numbers;
    // positions and sizes in twips must be whole pixels at 15 twips per pixel.
    std::vector<int> numbers(const char *section, const QString &key, int count,
                             int numeric = -1) const
    {
        // A wrong field count is reported, yet the result always has count entries, zero unless
        // parsed, so callers can index it. Only the first `numeric` fields are parsed, or all when
        // it is negative: labels pass 4 so the font name and bold flag stay text. Example: five
        // fields for a count of 7 fail once and leave entries 5 and 6 at 0.
        const QStringList fields = value(section, key).split(QLatin1Char(','));
        EXPECT_EQ(fields.size(), count) << section << '/' << key;
        std::vector<int> result(size_t(count), 0);
        for (int i = 0; i < std::min(int(fields.size()), numeric < 0 ? count : numeric); ++i)
            EXPECT_TRUE(iniToInt(fields[i], result[size_t(i)]))
                << section << '/' << key << ": " << fields[i];
        return result;
    }
    static int pixels(int twips)
    {
        EXPECT_EQ(twips % kTwipsPerPixel, 0) << twips << " twips is not a whole pixel";
        return twips / kTwipsPerPixel;
    }

    // Every element the skin places on the main window, in pixels.
    std::vector<Element> elements() const
    {
        std::vector<Element> all;
        const QImage sheets[] = {picture("button1"), picture("button2"), picture("button3")};
        // There are thirteen buttons: 0 to 5 sit on sheet button1, 6 to 11 on button2 and 12 on
        // button3. A cell is the sheet's width over its column count by its height over 3, so
        // button 7 takes a cell button2's width / 6 wide. Only the top left comes from the button
        // section.
        for (int i = 0; i < 13; ++i) {
            const QImage &sheet = sheets[i < 6 ? 0 : i < 12 ? 1 : 2];
            const QSize cell(sheet.width() / (i < 12 ? 6 : 4), sheet.height() / 3);
            const auto at = numbers("button", QStringLiteral("button%1").arg(i), 2);
            all.push_back({QStringLiteral("button%1").arg(i),
                           QRect(QPoint(pixels(at[0]), pixels(at[1])), cell)});
        }
        for (int i = 0; i < 3; ++i) {
            const QString key = QStringLiteral("label%1").arg(i);
            const QStringList fields = value("label", key).split(QLatin1Char(','));
            // Checked before numbers() so that fields[4] and fields[5] exist; a short line skips
            // this label instead of reading past the list.
            if (fields.size() != 6) {
                ADD_FAILURE() << key << " needs x, y, colour, size, font and bold";
                continue;
            }
            const auto at = numbers("label", key, 6, 4);
            QFont font(fields[4]);
            font.setPointSize(at[3]);
            bool bold = false;
            EXPECT_TRUE(iniToBool(fields[5], bold)) << key;
            font.setBold(bold);
            // Fields 2 and 3 are the colour, which must lie in 0..15, and the point size, which
            // must be positive.
            EXPECT_GE(at[2], 0) << key << ": colour is a palette number";
            EXPECT_LE(at[2], 15) << key << ": colour is a palette number";
            EXPECT_GT(at[3], 0) << key << ": font size";
            const QFontMetrics metrics(font);
            const int x = pixels(at[0]);
            const int y = pixels(at[1]);
            QRect rect;
            // Label 1 is the title and starts at x; labels 0 and 2 end at x, as wide as the time
            // and count samples in this font.
            if (i == 1) {
                rect = QRect(x, y, kTitleWidth, metrics.height());
            } else {
                const QString sample = QLatin1String(i == 0 ? kTimeSample : kCountSample);
                const int width = metrics.horizontalAdvance(sample);
                rect = QRect(x - width, y, width, metrics.height()); // x is the right edge
            }
            all.push_back({key, rect});
        }
        for (int i = 0; i < 3; ++i) {
            const QString key = QStringLiteral("bar%1").arg(i);
            // thumb height, thumb width, thumb top (twips inside the slider), then the
            // slider's height, left, top and width.
            const auto f = numbers("bar", key, 7);
            // Indices follow the order above: 0 thumb height, 1 thumb width, 2 thumb top, 3 slider
            // height, 4 left, 5 top, 6 width. Only the slider's rectangle, f[6] by f[3] at (f[4],
            // f[5]), joins the list; the thumb is checked only by these bounds.
            EXPECT_GT(f[0], 0) << key;
            EXPECT_GE(f[2], 0) << key << ": the thumb starts inside the slider";
            EXPECT_LE(f[2] + f[0], f[3]) << key << ": the thumb ends inside the slider";
            EXPECT_GT(f[6], f[1]) << key << ": the thumb needs room to travel";
            all.push_back({key, QRect(pixels(f[4]), pixels(f[5]), pixels(f[6]), pixels(f[3]))});
        }
        // himage is placed by its own section and sized by its picture.
        const auto at = numbers("himage", QStringLiteral("himage"), 2);
        all.push_back({QStringLiteral("himage"),
                       QRect(QPoint(pixels(at[0]), pixels(at[1])), picture("himage").size())});
        return all;
    }
};

// The alpha byte is masked off; the tests read white mask pixels as outside the window's shape.
bool isWhite(QRgb pixel)
{
    return (pixel & 0xffffff) == 0xffffff;
}

// Each .ico must hold square pictures whose sizes make up the set 16, 32 and 48. Because it is a
// set, a repeated size still passes, while a file whose reader reports no pictures fails with an
// empty set.
TEST(SkinPackages, TheSkinsFolderHoldsSkinsAndIconsWithoutRegionFiles)
{
    const zirbel::skin::SkinsFolder found = zirbel::skin::listSkinsFolder(skinsFolder());
    ASSERT_FALSE(found.skins.isEmpty());
    for (const QString &skin : found.skins) {
        // A region file from an older mask would outlive a new one.
        EXPECT_FALSE(
            QFileInfo::exists(skinsFolder() + QLatin1Char('/') + skin + QStringLiteral("/rgn")))
            << skin;
    }

    ASSERT_FALSE(found.icons.isEmpty());
    for (const QString &icon : found.icons) {
        QImageReader reader(skinsFolder() + QLatin1Char('/') + icon);
        std::set<int> sizes;
        for (int i = 0; i < reader.imageCount(); ++i) {
            ASSERT_TRUE(reader.jumpToImage(i)) << icon;
            const QImage image = reader.read();
            ASSERT_FALSE(image.isNull()) << icon << " picture " << i;
            EXPECT_EQ(image.width(), image.height()) << icon;
            sizes.insert(image.width());
        }
        EXPECT_EQ(sizes, (std::set<int>{16, 32, 48})) << icon;
    }
}

// Counting '\n' against "\r\n" catches bare LF endings; a lone CR is not counted. Then 29 keys
// must be present, looked up in the raw bytes: 9 pictures, 13 buttons, 3 labels, 3 bars and
// himage.
TEST_P(SkinPackage, SkinIniHasEveryKeyInCrLfLines)
{
    const QByteArray content = zirbel::test::readFile(ini());
    ASSERT_FALSE(content.isEmpty()) << ini();
    EXPECT_EQ(content.count('\n'), content.count("\r\n")) << "every line ends in CR LF";

    std::vector<std::pair<const char *, QString>> keys;
    for (const Picture &p : kPictures)
        keys.emplace_back("skin", QLatin1String(p.key));
    for (int i = 0; i < 13; ++i)
        keys.emplace_back("button", QStringLiteral("button%1").arg(i));
    for (int i = 0; i < 3; ++i) {
        keys.emplace_back("label", QStringLiteral("label%1").arg(i));
        keys.emplace_back("bar", QStringLiteral("bar%1").arg(i));
    }
    keys.emplace_back("himage", QStringLiteral("himage"));
    for (const auto &[section, key] : keys)
        EXPECT_TRUE(iniLookup(content, QLatin1String(section), key).has_value())
            << section << '/' << key;
}

TEST_P(SkinPackage, EveryPictureLoadsAndCutsIntoItsGrid)
{
    for (const Picture &p : kPictures) {
        const QImage image = picture(p.key);
        ASSERT_FALSE(image.isNull()) << p.key << ": " << value("skin", QLatin1String(p.key));
        EXPECT_EQ(image.width() % p.columns, 0) << p.key;
        EXPECT_EQ(image.height() % p.rows, 0) << p.key;
    }
    // Equal sizes let mask pixel coordinates serve as main-window coordinates in the element test.
    EXPECT_EQ(picture("main").size(), picture("mask").size());
}

// Every mask pixel must be fully opaque, and non-white pixels must have each channel at or below
// 192. The box around the non-white pixels must then enclose some white pixel. A mask with rounded
// corners leaves white corners inside its box and passes; a filled rectangle leaves none and
// fails.
TEST_P(SkinPackage, TheMaskHasAHardNonRectangularEdge)
{
    const QImage mask = picture("mask");
    ASSERT_FALSE(mask.isNull());
    QRect opaque;
    int whiteInside = 0;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            const QRgb pixel = mask.pixel(x, y);
            ASSERT_EQ(qAlpha(pixel), 255) << "at " << x << ',' << y;
            if (isWhite(pixel))
                continue;
            // Anything not white must be clearly so: a light grey is an edge smoothed
            // into the outside.
            ASSERT_TRUE(qRed(pixel) <= 192 && qGreen(pixel) <= 192 && qBlue(pixel) <= 192)
                << "near-white pixel at " << x << ',' << y;
            // Uniting with a one-pixel rectangle grows the bounding box; the first union replaces
            // the empty start.
            opaque |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(opaque.isEmpty());
    for (int y = opaque.top(); y <= opaque.bottom(); ++y) {
        for (int x = opaque.left(); x <= opaque.right(); ++x)
            whiteInside += isWhite(mask.pixel(x, y)) ? 1 : 0;
    }
    EXPECT_GT(whiteInside, 0) << "the outline is a plain rectangle";
}

TEST_P(SkinPackage, ElementsLieOnTheWindowShapeWithoutOverlapping)
{
    const QImage mask = picture("mask");
    ASSERT_FALSE(mask.isNull());
    const std::vector<Element> all = elements();
    for (const Element &e : all) {
        // Asserted first so the pixel loop below never reads outside the image; QRect's bottom()
        // and right() are inclusive, hence the <= bounds.
        ASSERT_TRUE(mask.rect().contains(e.rect)) << e.name << " leaves the window";
        int outside = 0;
        for (int y = e.rect.top(); y <= e.rect.bottom(); ++y) {
            for (int x = e.rect.left(); x <= e.rect.right(); ++x)
                outside += isWhite(mask.pixel(x, y)) ? 1 : 0;
        }
        EXPECT_EQ(outside, 0) << e.name << " covers transparent pixels";
    }
    // Each pair is checked once. Rectangles that only touch along an edge do not intersect, since
    // right() is left + width − 1, so elements may abut.
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(all[i].rect.intersects(all[j].rect))
                << all[i].name << " overlaps " << all[j].name;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, SkinPackage, ::testing::ValuesIn(shippedSkins()),
                         [](const ::testing::TestParamInfo<QString> &param) {
                             // Test names come from the skin folder names, so each must be a name
                             // googletest accepts.
                             return param.param.toStdString();
                         });

// The skins are generated; what is in skins/ must be what the generator draws now, and
// two runs must give the same bytes.
TEST(SkinPackages, TheShippedFilesAreTheGeneratorsOutput)
{
    // The generator runs twice into fresh folders; the second run serves only the byte comparison
    // below, and the reused output buffer is not inspected.
    QTemporaryDir first;
    QTemporaryDir second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    // The generator's path is the ZIRBEL_SKINGEN macro, defined outside this file.
    const QString generator = QStringLiteral(ZIRBEL_SKINGEN);
    QByteArray output;
    ASSERT_TRUE(zirbel::test::runTool(generator, {first.path()}, &output));
    ASSERT_TRUE(zirbel::test::runTool(generator, {second.path()}, &output));

    QStringList generated;
    QDirIterator it(first.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        generated << QDir(first.path()).relativeFilePath(it.next());
    generated.sort();
    ASSERT_FALSE(generated.isEmpty());

    QStringList shipped;
    QDirIterator sit(skinsFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (sit.hasNext())
        shipped << QDir(skinsFolder()).relativeFilePath(sit.next());
    shipped.sort();
    // Sorted relative paths must match, so a file the generator no longer writes, or a new one not
    // yet in skins/, fails here.
    EXPECT_EQ(shipped, generated) << "run tools/make-skins";

    for (const QString &file : generated) {
        const QByteArray bytes = zirbel::test::readFile(first.filePath(file));
        EXPECT_TRUE(bytes == zirbel::test::readFile(second.filePath(file)))
            << file << " differs between two runs";
        const QString shippedFile = skinsFolder() + QLatin1Char('/') + file;
        // Ini files are compared as Latin-1 text, so a failure prints both contents.
        if (file.endsWith(QLatin1String(".ini"))) {
            EXPECT_EQ(QString::fromLatin1(zirbel::test::readFile(shippedFile)),
                      QString::fromLatin1(bytes))
                << file;
            continue;
        }
        // Pictures are compared by their pixels, so that another PNG encoder still agrees.
        QImageReader fresh(first.filePath(file));
        QImageReader kept(shippedFile);
        ASSERT_EQ(kept.imageCount(), fresh.imageCount()) << file;
        // A reader that reports no picture count still compares one picture; each picture is
        // converted to ARGB32 so the stored pixel format does not matter.
        for (int i = 0; i < std::max(1, fresh.imageCount()); ++i) {
            fresh.jumpToImage(i);
            kept.jumpToImage(i);
            const QImage a = fresh.read().convertToFormat(QImage::Format_ARGB32);
            const QImage b = kept.read().convertToFormat(QImage::Format_ARGB32);
            EXPECT_FALSE(a.isNull()) << file;
            EXPECT_TRUE(a == b) << file << " differs from the generator's picture; run "
                                << "tools/make-skins";
        }
    }
}

} // namespace
