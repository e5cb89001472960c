/*
 * Drives the Bar slider through real pointer events on an offscreen window and records each signal
 * it emits. Every logged entry includes the thumb's place and picture at that moment. Positions
 * are twips at 15 a pixel, so a 100-pixel bar with an 80-twip thumb has 1500 - 80 = 1420 twips of
 * travel. Most tests show that setValue only stores the value: the thumb is placed when the value
 * is read, when the bar is first shown, or by a press.
 */
#include "skin/ui/bar.h"

#include "support/application.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace zirbel;

namespace {

// Creates the one QApplication if none exists yet; the BarCreation and BarShow tests call it
// themselves because they use no fixture.
void ensureApplication()
{
    zirbel::test::ensureApplication<QApplication>();
}

QPixmap filled(Qt::GlobalColor colour)
{
    QPixmap pixmap(8, 8);
    pixmap.fill(colour);
    return pixmap;
}

class BarTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ensureApplication(); }

    // The settings dialog's icon slider as a window of its own: a track 1500 twips wide
    // (100 pixels at 96 DPI), a thumb 80 twips wide, so the thumb travels 1420 twips.
    void SetUp() override
    {
        // Every twip figure below assumes 96 DPI; at another DPI the pixel-to-twip conversions
        // would not hold.
        ASSERT_EQ(bar.logicalDpiX(), 96) << "the offscreen screen: 15 twips a pixel";
        bar.resize(100, 20);
        bar.setThumbWidth(80);
        bar.setThumbHeight(150);
        bar.setThumbPicture(normal);
        bar.setActiveThumbPicture(active);
        // The button and shift codes in each log come straight from the signal: 1 is the left
        // button and 2 the right; shift is 1 for Shift, 2 for Control and 4 for Alt, added
        // together.
        QObject::connect(&bar, &Bar::mousePressed, [this](int b, int s, float x, float y) {
            log(QStringLiteral("down"), b, s, x, y);
        });
        QObject::connect(&bar, &Bar::mouseReleased, [this](int b, int s, float x, float y) {
            log(QStringLiteral("up"), b, s, x, y);
        });
        QObject::connect(&bar, &Bar::mouseMoved, [this](int b, int s, float x, float y) {
            log(QStringLiteral("move"), b, s, x, y);
        });
        QObject::connect(&bar, &Bar::clicked, [this] { events << QStringLiteral("click"); });
        bar.show();
        // Pointer events sent to the window handle are delivered only once the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }

    // An event as the container sees it, with the thumb's place and picture at that moment.
    void log(const QString &what, int button, int shift, float x, float y)
    {
        // The picture is compared as an image, because the two pixmaps differ only in colour.
        const bool showsActive = bar.thumbPicture().toImage() == active.toImage();
        events << QStringLiteral("%1 %2 %3 %4 %5 left=%6 %7")
                      .arg(what)
                      .arg(button)
                      .arg(shift)
                      .arg(double(x))
                      .arg(double(y))
                      .arg(bar.thumbLeft())
                      .arg(showsActive ? QStringLiteral("active") : QStringLiteral("normal"));
    }

    // The pointer arrives first, as a real one does (the hover it raises is tested on its
    // own), then the button goes down.
    void press(Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers keys = {})
    {
        // The preliminary move may already log a hover, so the log is cleared before the press.
        move(at);
        events.clear();
        QTest::mousePress(bar.windowHandle(), button, keys, at);
    }
    void release(Qt::MouseButton button, QPoint at)
    {
        QTest::mouseRelease(bar.windowHandle(), button, {}, at);
    }
    void move(QPoint at) { QTest::mouseMove(bar.windowHandle(), at); }

    // Takes the events logged so far.
    QStringList taken() { return std::exchange(events, {}); }

    // Eight-pixel squares in two colours let the log tell the normal thumb picture from the active
    // one.
    const QPixmap normal = filled(Qt::red);
    const QPixmap active = filled(Qt::blue);
    Bar bar;
    QStringList events;
};

TEST(BarCreation, StartsWithTheDesignValues)
{
    ensureApplication();
    Bar bar;
    EXPECT_EQ(bar.track->objectName(), QStringLiteral("track"));
    EXPECT_EQ(bar.thumb->objectName(), QStringLiteral("thumb"));
    EXPECT_EQ(bar.normalThumb->objectName(), QStringLiteral("normalThumb"));
    EXPECT_EQ(bar.activeThumb->objectName(), QStringLiteral("activeThumb"));
    EXPECT_FALSE(bar.track->isHidden());
    EXPECT_FALSE(bar.thumb->isHidden());
    EXPECT_TRUE(bar.normalThumb->isHidden());
    EXPECT_TRUE(bar.activeThumb->isHidden());
    EXPECT_TRUE(bar.track->hasScaledContents());
    EXPECT_TRUE(bar.thumb->hasScaledContents());

    EXPECT_EQ(bar.max(), 1000);
    EXPECT_EQ(bar.min(), 0);
    EXPECT_EQ(bar.value(), 0);
    // Defaults are 360 x 165 twips for the thumb; the thumb's geometry is 360 / 15 = 24 by 165 /
    // 15 = 11 pixels.
    EXPECT_EQ(bar.thumbWidth(), 360);
    EXPECT_EQ(bar.thumbHeight(), 165);
    EXPECT_EQ(bar.thumbTop(), 0);
    EXPECT_TRUE(bar.acceptDrops());

    // 4800 x 300 twips; the thumb 360 x 165 at the left end.
    EXPECT_EQ(bar.size(), QSize(320, 20));
    EXPECT_EQ(bar.track->geometry(), QRect(0, 0, 320, 20));
    EXPECT_EQ(bar.thumb->geometry(), QRect(0, 0, 24, 11));
}

TEST_F(BarTest, TrackPressPlacesThumbAndValueBeforeMousedown)
{
    // 50 pixels is 750 twips. The thumb is centred there, at 750 - 40 = 710 twips, before "down"
    // is emitted, and it shows the active picture.
    press(Qt::LeftButton, {50, 5});
    EXPECT_EQ(taken(), QStringList{QStringLiteral("down 1 0 750 75 left=710 active")});
    // 710 / 15 = 47.3, which gives 47 pixels.
    EXPECT_EQ(bar.thumb->x(), 47);

    release(Qt::LeftButton, {50, 5});
    EXPECT_EQ(taken(), (QStringList{QStringLiteral("up 1 0 750 75 left=710 normal"),
                                    QStringLiteral("click")}));
    // 710 of the 1420 twips of travel is half of 1000, so the value is 500; the left-button
    // release on the track also emits clicked.
    EXPECT_EQ(bar.value(), 500);
}

TEST_F(BarTest, TrackPressNearTheEndsGivesTheRangeEnds)
{
    bar.setValue(300);
    // Reading the value places the thumb, here at 426 twips, so the press at 3 pixels lands on the
    // track rather than on the thumb.
    bar.value();
    press(Qt::LeftButton, {3, 5}); // 45 twips: less than one thumb width
    release(Qt::LeftButton, {3, 5});
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(bar.thumb->x(), 0);

    press(Qt::LeftButton, {96, 5}); // 1440 twips: beyond travel
    release(Qt::LeftButton, {96, 5});
    EXPECT_EQ(bar.value(), 1000);
    EXPECT_EQ(bar.thumbLeft(), 1420);
    // 1420 / 15 = 94.7, which gives x = 95. The thumb is clipped to the 5 pixels left of the bar's
    // edge, and 150 / 15 = 10 pixels high.
    EXPECT_EQ(bar.thumb->geometry(), QRect(95, 0, 5, 10));
}

TEST_F(BarTest, RightPressOnTheTrackOnlySwitchesThePicture)
{
    bar.setValue(200);
    bar.value();
    press(Qt::RightButton, {50, 5}, Qt::ShiftModifier);
    release(Qt::RightButton, {50, 5});
    // 200 of 1000 is 284 twips. The right button shows the active picture but does not move the
    // thumb or emit clicked; shift reads 0 on release because no modifier was sent with it.
    EXPECT_EQ(taken(), (QStringList{QStringLiteral("down 2 1 750 75 left=284 active"),
                                    QStringLiteral("up 2 0 750 75 left=284 normal")}));
    EXPECT_EQ(bar.value(), 200);
}

// The thumb is grabbed 30 twips inside, dragged right, then past the left end, and let go
// over the track: moves and the release still reach the thumb.
TEST_F(BarTest, DraggingTheThumbFollowsThePointer)
{
    // Shift plus Control gives shift 3, and the grab point is 30 twips inside a thumb at 0.
    press(Qt::LeftButton, {2, 5}, Qt::ShiftModifier | Qt::ControlModifier);
    // x in a move is measured from where the thumb was before that move. The pointer at 1020 twips
    // minus the 30-twip grab gives 990, and 990 / 15 = 66 pixels.
    move({68, 5});
    EXPECT_EQ(bar.thumb->x(), 66);
    // -150 twips minus the thumb's 990 is the logged -1140, and the new left is 990 - 1140 - 30 =
    // -180, which is 12 pixels left of the track.
    move({-10, 5});
    EXPECT_EQ(taken(), (QStringList{QStringLiteral("down 1 3 30 75 left=0 active"),
                                    QStringLiteral("move 1 0 1020 75 left=990 active"),
                                    QStringLiteral("move 1 0 -1140 75 left=-180 active")}));

    EXPECT_EQ(bar.thumb->x(), -12) << "drawn left of the track until the value is read";
    // Reading the value clamps both the value and the thumb to the left end.
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(bar.thumb->x(), 0);

    // Back over the track, where the thumb follows again; let go, and the thumb is centred
    // on the pointer.
    move({40, 5});
    // On release the thumb is centred on the pointer: 600 - 40 = 560 twips, and 560 / 1420 of 1000
    // gives 394.
    release(Qt::LeftButton, {40, 5});
    EXPECT_EQ(taken(), (QStringList{QStringLiteral("move 1 0 600 75 left=570 active"),
                                    QStringLiteral("up 1 0 30 75 left=560 normal"),
                                    QStringLiteral("click")}));
    EXPECT_EQ(bar.value(), 394);
}

TEST_F(BarTest, HoveringOverTheThumbRaisesMousemove)
{
    // 2 pixels is 30 twips over the thumb, which logs a move with no button; the second move over
    // the track alone logs nothing.
    move({2, 5});
    move({50, 5}); // over the track only
    EXPECT_EQ(taken(), QStringList{QStringLiteral("move 0 0 30 75 left=0 normal")});
}

TEST_F(BarTest, ClickOnTheThumbRecentresItForAnyButton)
{
    press(Qt::RightButton, {3, 5});
    release(Qt::RightButton, {3, 5});
    EXPECT_EQ(taken(), (QStringList{QStringLiteral("down 2 0 45 75 left=0 active"),
                                    QStringLiteral("up 2 0 45 75 left=5 normal")}));
    // On release the thumb is centred at 45 - 40 = 5 twips, and 5 / 1420 of 1000 gives 3; the
    // right button emits no clicked.
    EXPECT_EQ(bar.value(), 3);

    // Whatever max: the thumb, placed 4 twips in by that read of 3, is centred on a pointer
    // 11 twips inside it.
    bar.setMax(0);
    // 1 pixel is 15 twips, measured from the thumb at 4, which gives the logged 11; centring at 15
    // - 40 leaves the thumb at 0.
    press(Qt::LeftButton, {1, 5});
    release(Qt::LeftButton, {1, 5});
    EXPECT_EQ(taken(),
              (QStringList{QStringLiteral("down 1 0 11 75 left=4 active"),
                           QStringLiteral("up 1 0 11 75 left=0 normal"), QStringLiteral("click")}));
}

TEST_F(BarTest, PropertiesStoreWhatTheyAreGiven)
{
    bar.setValue(500);
    EXPECT_EQ(bar.thumbLeft(), 0) << "a write stores only";
    EXPECT_EQ(bar.value(), 500);
    EXPECT_EQ(bar.thumbLeft(), 710);

    bar.setValue(2000);
    EXPECT_EQ(bar.value(), 2000);
    EXPECT_EQ(bar.thumbLeft(), 710) << "out of range: the thumb stays";
    bar.setMin(500);
    bar.setValue(100);
    EXPECT_EQ(bar.value(), 100);
    // The thumb moves to 100 / 1000 of 1420 = 142 twips.
    EXPECT_EQ(bar.thumbLeft(), 142);

    bar.setThumbTop(30);
    EXPECT_EQ(bar.thumbTop(), 30);
    // 142 / 15 = 9.5, which gives x = 9, and a top of 30 / 15 = 2 pixels.
    EXPECT_EQ(bar.thumb->geometry(), QRect(9, 2, 5, 10));

    bar.setThumbToolTip(QStringLiteral("播放进度"));
    EXPECT_EQ(bar.thumbToolTip(), QStringLiteral("播放进度"));
    // One tooltip is set on both the track and the thumb.
    EXPECT_EQ(bar.track->toolTip(), QStringLiteral("播放进度"));
    EXPECT_EQ(bar.thumb->toolTip(), QStringLiteral("播放进度"));

    const QPixmap track = filled(Qt::green);
    bar.setTrackPicture(track);
    EXPECT_EQ(bar.trackPicture().toImage(), track.toImage());
    EXPECT_EQ(bar.activeThumbPicture().toImage(), active.toImage());
    EXPECT_EQ(bar.thumbPicture().toImage(), normal.toImage()) << "the active picture waits";
    const QPixmap other = filled(Qt::yellow);
    bar.setThumbPicture(other);
    EXPECT_EQ(bar.thumbPicture().toImage(), other.toImage()) << "shown at once";
    EXPECT_EQ(bar.normalThumb->pixmap().toImage(), other.toImage());
}

TEST_F(BarTest, ResizeStretchesTheTrackAndLeavesTheThumb)
{
    bar.setValue(500);
    bar.value();
    bar.resize(200, 30);
    QApplication::processEvents();
    EXPECT_EQ(bar.track->geometry(), QRect(0, 0, 200, 30));
    EXPECT_EQ(bar.thumbLeft(), 710);
    EXPECT_EQ(bar.value(), 500);
    // Resizing leaves the thumb at 710 until the value is read; then 200 pixels is 3000 twips, and
    // half of 3000 - 80 is 1460.
    EXPECT_EQ(bar.thumbLeft(), 1460) << "half of the new travel, 3000 - 80";
}

TEST_F(BarTest, KeyReleasesArePassedOnOnce)
{
    std::vector<std::pair<int, int>> keys;
    QObject::connect(&bar, &Bar::keyReleased,
                     [&](int key, int shift) { keys.emplace_back(key, shift); });
    // The release is marked as auto-repeat, and such releases are not passed on.
    QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&bar, &repeated);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Up, Qt::ControlModifier | Qt::AltModifier);
    QApplication::sendEvent(&bar, &up);
    // Control plus Alt gives shift 2 + 4 = 6.
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{Qt::Key_Up, 6}}));
}

TEST_F(BarTest, DropsArePassedOn)
{
    QMimeData data;
    data.setText(QStringLiteral("/音乐/歌.mp3"));
    QDragEnterEvent enter(QPoint(50, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    // Starting from ignored, the event can only be accepted by the bar.
    enter.ignore();
    QApplication::sendEvent(&bar, &enter);
    EXPECT_TRUE(enter.isAccepted());

    QDropEvent *received = nullptr;
    QObject::connect(&bar, &Bar::dropped, [&](QDropEvent *event) { received = event; });
    QDropEvent drop(QPointF(50, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&bar, &drop);
    // The same event object is passed on, not a copy.
    EXPECT_EQ(received, &drop);
}

TEST(BarShow, FirstShowPlacesTheThumb)
{
    ensureApplication();
    Bar bar;
    bar.resize(100, 20);
    bar.setThumbWidth(80);
    bar.setValue(500);
    // Before the first show the value is only stored, so the thumb is still at 0.
    EXPECT_EQ(bar.thumbLeft(), 0);
    bar.show();
    EXPECT_EQ(bar.thumbLeft(), 710);
    EXPECT_EQ(bar.track->geometry(), QRect(0, 0, 100, 20));
}

} // namespace
