// The main window with a skin: what the loader places and the buttons' looks.
#include "platform/inifile.h"
#include "skin/regionfile.h"
#include "skin/ui/bar.h"
#include "skin/ui/mainwindow.h"

#include "support/application.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace zirbel;

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A skins folder with small skins drawn here: a 200 x 80 window whose mask has white
// 4 x 4 corners, buttons of 10 x 10 pixels in a row, the labels and sliders below them.
class SkinnedWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { zirbel::test::ensureApplication<QApplication>(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        makeSkin(QStringLiteral("Alpha"));
        makeSkin(QStringLiteral("Beta"));
    }

    void makeSkin(const QString &name) { makeSkin(name, skins()); }
    void makeSkin(const QString &name, const QString &skinsFolder)
    {
        const QString folder = skinsFolder + name + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(folder));
        QImage mask = filled(200, 80, Qt::black);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                mask.setPixelColor(x, y, Qt::white);
                mask.setPixelColor(199 - x, 79 - y, Qt::white);
            }
        ASSERT_TRUE(mask.save(folder + QStringLiteral("mask.png")));
        ASSERT_TRUE(filled(200, 80, Qt::darkBlue).save(folder + QStringLiteral("main.png")));
        ASSERT_TRUE(filled(60, 30, Qt::gray).save(folder + QStringLiteral("button1.png")));
        ASSERT_TRUE(filled(60, 30, Qt::gray).save(folder + QStringLiteral("button2.png")));
        ASSERT_TRUE(filled(40, 30, Qt::gray).save(folder + QStringLiteral("button3.png")));
        ASSERT_TRUE(filled(20, 30, Qt::green).save(folder + QStringLiteral("bar.png")));
        ASSERT_TRUE(filled(100, 4, Qt::red).save(folder + QStringLiteral("jdt1.png")));
        ASSERT_TRUE(filled(100, 4, Qt::blue).save(folder + QStringLiteral("jdt2.png")));
        ASSERT_TRUE(filled(6, 12, Qt::yellow).save(folder + QStringLiteral("himage.png")));

        const QString ini = folder + QStringLiteral("skin.ini");
        const auto set = [&ini](const char *section, const QString &key, const QString &value) {
            ASSERT_TRUE(platform::writeIni(ini, QLatin1String(section), key, value));
        };
        const char *images[] = {"main", "mask", "button1", "button2", "button3",
                                "bar",  "jdt1", "jdt2",    "himage"};
        for (const char *key : images)
            set("skin", QLatin1String(key), QLatin1String(key) + QStringLiteral(".png"));
        // Button b at x = 150 + 12 pixels * b, y = 5 pixels.
        for (int b = 0; b < 13; ++b)
            set("button", QStringLiteral("button%1").arg(b),
                QStringLiteral("%1,75").arg((10 + 12 * b) * 15));
        set("label", QStringLiteral("label0"), S("120,30,14,9,宋体,True"));
        set("label", QStringLiteral("label1"), S("120,300,15,10,Sans,False"));
        set("label", QStringLiteral("label2"), S("2700,600,7,8,Sans,0"));
        // Slider 0 with only four fields; sliders 1 and 2 with all seven.
        set("bar", QStringLiteral("bar0"), QStringLiteral("270,435,-15,300"));
        set("bar", QStringLiteral("bar1"), QStringLiteral("150,90,0,120,150,900,1200"));
        set("bar", QStringLiteral("bar2"), QStringLiteral("150,90,0,120,1500,900,1200"));
        set("himage", QStringLiteral("himage"), QStringLiteral("15,15"));
    }

    QString skins() const { return m_dir.path() + QStringLiteral("/skins/"); }

    // The play-mode command shows the window's play mode on button 12.
    MainWindow::SkinLoad load(MainWindow &window)
    {
        return {zirbel::platform::FileLocations::portable(m_dir.path()),
                {QStringLiteral("Alpha"), QStringLiteral("Beta")},
                [this, &window] {
                    ++m_playModeShown;
                    window.setPlayMode(window.playMode());
                },
                [] {
                    return QPointF(1500, 30000);
                }};
    }

    QTemporaryDir m_dir;
    int m_playModeShown = 0;
};

TEST_F(SkinnedWindowTest, TheLoadPlacesEveryElementInPixels)
{
    MainWindow window;
    const QRect bar0Before = window.sliders[0]->geometry();
    window.skinName = QStringLiteral("Alpha");
    window.loadSkin(load(window));

    EXPECT_EQ(window.skinLoaded, QStringLiteral("1"));
    EXPECT_EQ(m_playModeShown, 1);
    EXPECT_EQ(window.size(), QSize(200, 80));
    // The first load places the window at the saved place, pulled onto the screen.
    EXPECT_EQ(window.x(), 100);
    EXPECT_EQ(window.y(), window.screen()->geometry().height() - 80);

    for (int b = 0; b < 13; ++b) {
        EXPECT_EQ(window.buttons[size_t(b)]->pos(), QPoint(10 + 12 * b, 5)) << b;
        EXPECT_EQ(window.buttons[size_t(b)]->size(), QSize(10, 10)) << b;
    }
    EXPECT_EQ(window.buttonCell(7), 1);

    // Label 0 ends at 120 twips (8 pixels), label 1 starts there; both 2 pixels down.
    const QLabel *time = window.labels[0];
    EXPECT_EQ(time->x() + time->width(), 8);
    EXPECT_EQ(time->y(), 2);
    EXPECT_EQ(time->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    EXPECT_EQ(time->font().pointSizeF(), 9.0);
    EXPECT_TRUE(time->font().bold());
    EXPECT_EQ(time->font().family(), S("宋体"));
    EXPECT_EQ(window.labels[1]->x(), 8);
    EXPECT_EQ(window.labels[2]->toolTip(), S("当前媒体文件/总媒体文件"));

    // Four fields: the thumb and the height change, the place and the width do not.
    const Bar *seek = window.sliders[0];
    EXPECT_EQ(seek->thumbHeight(), 270);
    EXPECT_EQ(seek->thumbWidth(), 435);
    EXPECT_EQ(seek->thumbTop(), -15);
    EXPECT_EQ(seek->geometry(), QRect(bar0Before.topLeft(), QSize(bar0Before.width(), 20)));
    EXPECT_EQ(window.sliders[1]->geometry(), QRect(10, 60, 80, 8));
    EXPECT_EQ(window.sliders[2]->geometry(), QRect(100, 60, 80, 8));
    EXPECT_FALSE(window.sliders[2]->trackPicture().isNull());
    EXPECT_EQ(window.dragHandle->geometry(), QRect(1, 1, 6, 12));

    // The outline: the region file was written and the white corners are cut away.
    EXPECT_TRUE(QFile::exists(skins() + QStringLiteral("Alpha/rgn")));
    EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(window.mask().contains(QPoint(4, 0)));
    EXPECT_FALSE(window.mask().contains(QPoint(199, 79)));
}

TEST_F(SkinnedWindowTest, ThumbFieldsNoIntegerHoldsLeaveTheThumbAsItWas)
{
    const QString ini = skins() + QStringLiteral("Alpha/skin.ini");
    ASSERT_TRUE(platform::writeIni(ini, S("bar"), S("bar0"), S("1e300,-inf,nan,300")));
    ASSERT_TRUE(platform::writeIni(ini, S("bar"), S("bar1"), S("-4294967296.5,90.9,-0.9")));
    MainWindow window;
    const Bar *seek = window.sliders[0];
    const int height = seek->thumbHeight(), width = seek->thumbWidth(), top = seek->thumbTop();
    window.skinName = QStringLiteral("Alpha");
    window.loadSkin(load(window));

    EXPECT_EQ(seek->thumbHeight(), height);
    EXPECT_EQ(seek->thumbWidth(), width);
    EXPECT_EQ(seek->thumbTop(), top);
    EXPECT_EQ(seek->height(), 20);
    EXPECT_EQ(window.sliders[1]->thumbWidth(), 90);
    EXPECT_EQ(window.sliders[1]->thumbTop(), 0);
}

TEST_F(SkinnedWindowTest, AMissingSkinFallsBackAndAReloadKeepsRegionAndLooks)
{
    MainWindow window;
    window.skinName = QStringLiteral("Gone");
    window.loadSkin(load(window));
    EXPECT_EQ(window.skinName, QStringLiteral("Alpha"));

    // Beta's region file exists already: it is used as it stands, not scanned again.
    const QByteArray record("\x00\x00\x0A\x00\x00\x00\x05\x00", 8);
    ASSERT_TRUE(test::writeFile(skins() + QStringLiteral("Beta/rgn"), record));
    window.setButton(7, false, 7);
    window.show();
    const QPoint place = window.pos();
    window.skinName = QStringLiteral("Beta");
    window.loadSkin(load(window));
    EXPECT_EQ(test::readFile(skins() + QStringLiteral("Beta/rgn")), record);
    EXPECT_EQ(window.mask(), QRegion(0, 0, 10, 5));
    EXPECT_EQ(window.buttonCell(7), 7) << "the disabled button keeps its pressed look";
    EXPECT_EQ(window.pos(), place) << "only the first load places the window";
    EXPECT_TRUE(window.isVisible());
}

// A program folder that cannot be written: the user's skin of the same name is the one
// loaded, and its region file is kept in the user's cache, scanned again when the mask
// has changed since.
TEST_F(SkinnedWindowTest, UserFoldersLoadTheUsersSkinWithItsRegionFileInTheCache)
{
    const auto user = platform::UserFolders::resolve(m_dir.filePath(S("home")), {}, {}, {});
    const QString own = user.dataHome + S("zirbel/skins/");
    makeSkin(S("Beta"), own);
    ASSERT_TRUE(filled(200, 80, Qt::black).save(own + S("Beta/mask.png"))); // no cut corners
    const auto files = platform::FileLocations::decide(m_dir.path(), false, user);
    MainWindow main;
    MainWindow::SkinLoad skinLoad = load(main);
    skinLoad.files = files;

    main.skinName = S("Beta");
    main.loadSkin(skinLoad);
    const QString cached = user.cacheHome + S("zirbel/skins/Beta/rgn");
    EXPECT_TRUE(QFile::exists(cached));
    EXPECT_FALSE(QFile::exists(own + S("Beta/rgn")));
    EXPECT_FALSE(QFile::exists(skins() + S("Beta/rgn")));
    EXPECT_TRUE(main.mask().contains(QPoint(0, 0))) << "the user's mask, not the shipped one";

    // A cached region file newer than the mask is used as it stands; one older than the
    // mask is scanned again.
    const QByteArray record("\x00\x00\x0A\x00\x00\x00\x05\x00", 8);
    const QDateTime maskTime = QFileInfo(own + S("Beta/mask.png")).lastModified();
    const auto writeRegion = [&](const QDateTime &when) {
        ASSERT_TRUE(test::writeFile(cached, record));
        QFile file(cached);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    };
    writeRegion(maskTime.addSecs(60));
    main.loadSkin(skinLoad);
    EXPECT_EQ(main.mask(), QRegion(0, 0, 10, 5));
    writeRegion(maskTime.addSecs(-60));
    main.loadSkin(skinLoad);
    EXPECT_NE(test::readFile(cached), record);
    EXPECT_EQ(main.mask(), QRegion(0, 0, 200, 80));
}

class ButtonLooksTest : public SkinnedWindowTest
{
protected:
    void SetUp() override
    {
        SkinnedWindowTest::SetUp();
        m_window.skinName = QStringLiteral("Alpha");
        m_window.loadSkin(load(m_window));
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    QPoint centre(int b) const { return m_window.buttons[size_t(b)]->geometry().center(); }

    MainWindow m_window;
};

TEST_F(ButtonLooksTest, HoverLightsTheFirstButtonEnteredAndTheBackgroundResetsAll)
{
    QTest::mouseMove(&m_window, centre(6));
    EXPECT_EQ(m_window.buttonCell(6), 12);
    EXPECT_EQ(m_window.hover, QStringLiteral("1"));
    // Straight onto the neighbour: the flag is still set, so it stays normal.
    QTest::mouseMove(&m_window, centre(7));
    EXPECT_EQ(m_window.buttonCell(7), 1);
    QTest::mouseMove(&m_window, QPoint(100, 40));
    EXPECT_EQ(m_window.hover, QStringLiteral("0"));
    EXPECT_EQ(m_window.buttonCell(6), 0);
}

TEST_F(ButtonLooksTest, AClickRunsTheActionOnlyWhenReleasedInside)
{
    QSignalSpy actions(&m_window, &MainWindow::buttonAction);
    QSignalSpy menus(&m_window, &MainWindow::buttonMenu);
    QLabel *previous = m_window.buttons[6];

    QTest::mousePress(previous, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(m_window.buttonCell(6), 6) << "pressed";
    QTest::mouseRelease(previous, Qt::LeftButton, {}, QPoint(30, 5));
    EXPECT_EQ(actions.count(), 0) << "released outside";
    EXPECT_EQ(m_window.buttonCell(6), 0);

    // The edges count as inside.
    QTest::mouseClick(previous, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(actions.count(), 1);
    EXPECT_EQ(actions.at(0).at(0).toInt(), 6);

    QTest::mouseClick(m_window.buttons[11], Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseClick(m_window.buttons[11], Qt::RightButton, {}, QPoint(5, 11));
    QTest::mouseClick(m_window.buttons[10], Qt::RightButton, {}, QPoint(5, 5));
    ASSERT_EQ(menus.count(), 1);
    EXPECT_EQ(menus.at(0).at(0).toInt(), 11);
    EXPECT_EQ(actions.count(), 1) << "other buttons run nothing on the right button";
}

TEST_F(ButtonLooksTest, ADisabledButtonPassesItsEventsToTheBackground)
{
    QSignalSpy actions(&m_window, &MainWindow::buttonAction);
    QSignalSpy background(&m_window, &MainWindow::backgroundReleased);
    m_window.setButton(9, false, 9);
    QTest::mouseClick(&m_window, Qt::RightButton, {}, centre(9));
    EXPECT_EQ(actions.count(), 0);
    EXPECT_EQ(background.count(), 1);
    EXPECT_EQ(m_window.buttonCell(9), 9);
}

TEST_F(ButtonLooksTest, ABackgroundDragMovesTheWindowAndEndsThePress)
{
    QSignalSpy done(&m_window, &MainWindow::backgroundPressDone);
    const QPoint start = m_window.pos();
    QTest::mousePress(&m_window, Qt::LeftButton, {}, QPoint(100, 40));
    QMouseEvent move(QEvent::MouseMove, QPointF(130, 60),
                     QPointF(m_window.mapToGlobal(QPoint(130, 60))), Qt::NoButton, Qt::LeftButton,
                     {});
    QApplication::sendEvent(&m_window, &move);
    QTest::mouseRelease(&m_window, Qt::LeftButton, {}, QPoint(130, 60));
    EXPECT_EQ(m_window.pos(), start + QPoint(30, 20));
    EXPECT_EQ(done.count(), 1);
}

} // namespace
