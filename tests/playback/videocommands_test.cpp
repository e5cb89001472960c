/*
 * Drives VideoCommands through a real VideoWindow and its named menu items. A scripted MCI records
 * every command string and answers chosen ones, a fake view supplies the destination suffix, and a
 * settings model holds the flags. The fixture hands all of these, plus seven recording callbacks,
 * to VideoCommands::Needs. Each test triggers menu items, sends Qt events or calls trayMessage,
 * then checks window state, captions, tags, check marks, sent commands and the callback counters.
 */
#include "playback/ui/videocommands.h"

#include "menus/commanditems.h"
#include "playback/ui/videowindow.h"
#include "settings/settingsmodel.h"
#include "support/application.h"
#include "support/fakeplaybackview.h"
#include "support/scriptedmci.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <optional>

using namespace zirbel;
using namespace zirbel::playback;

namespace {

// Converts a UTF-8 literal so the Chinese captions compare against QAction::text() as the same
// characters.
QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

class VideoCommandsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { test::ensureApplication<QApplication>(); }

    // The tag is set to "0", the value the tests read as the shown state, before the commands are
    // built. The callbacks only record what they are given: the tooltip text, the last saved
    // stretch and on-top flags, and counts of the other calls.
    VideoCommandsTest()
    {
        menus::setTag(items.hideplay, QStringLiteral("0"));
        commands.emplace(VideoCommands::Needs{
            window, mci, items, view, settings, [this](const QString &tip) { hidePlayTip = tip; },
            [this] { ++appButtons; }, [this] { ++restores; },
            [this](bool on) { savedProportional = on; }, [this](bool on) { savedOnTop = on; },
            [this] { ++popups; },
            [this] {
                ++toggles;
            }});
    }

    // trigger() emits the action's triggered signal as a menu click does, and for a checkable item
    // it flips the check mark first.
    void choose(QAction *item) { item->trigger(); }

    // Members are built in declaration order, so the window exists before items looks its actions
    // up in it. commands is an optional, so it is built last, in the constructor body, and
    // destroyed first.
    VideoWindow window;
    menus::CommandItems items = menus::CommandItems::find(&window);
    test::ScriptedMci mci;
    test::FakeView view;
    settings::SettingsModel settings;
    QString hidePlayTip;
    int appButtons = 0;
    int restores = 0;
    int popups = 0;
    int toggles = 0;
    std::optional<bool> savedProportional;
    std::optional<bool> savedOnTop;
    std::optional<VideoCommands> commands;
};

TEST_F(VideoCommandsTest, HidingAndShowingAgainKeepCaptionsFlagTooltipAndItemsInStep)
{
    window.show();
    choose(items.hideplay);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(items.hideplay->text(), S("显示视窗"));
    EXPECT_EQ(hidePlayTip, S("显示视窗"));
    // The tag reads "1" while the window is hidden. Showing again below sets it back and calls the
    // app-button callback once, which hiding never does.
    EXPECT_EQ(menus::tag(items.hideplay), S("1"));
    EXPECT_FALSE(items.full->isEnabled());
    EXPECT_FALSE(items.wsize->isEnabled());
    EXPECT_EQ(appButtons, 0);

    choose(items.hideplay);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(items.hideplay->text(), S("隐藏播放"));
    EXPECT_EQ(hidePlayTip, S("隐藏播放"));
    EXPECT_EQ(menus::tag(items.hideplay), S("0"));
    EXPECT_TRUE(items.full->isEnabled());
    EXPECT_TRUE(items.wsize->isEnabled());
    EXPECT_EQ(items.full->text(), VideoCommands::kFullCaption);
    EXPECT_EQ(appButtons, 1);
}

TEST_F(VideoCommandsTest, ClosingTheWindowHidesItAsTheHideCommandDoesAndIsRefused)
{
    window.show();
    QCloseEvent close;
    QApplication::sendEvent(&window, &close);
    // The close is ignored, so the window is hidden rather than closed and gets the same caption
    // as the hide command gives.
    EXPECT_FALSE(close.isAccepted());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(items.hideplay->text(), S("显示视窗"));
    // A second close of the hidden window changes nothing.
    QApplication::sendEvent(&window, &close);
    EXPECT_EQ(menus::tag(items.hideplay), S("1"));
}

TEST_F(VideoCommandsTest, FullScreenTogglesByItsCaptionAndStopsTheWindowMoving)
{
    window.show();
    choose(items.full);
    EXPECT_TRUE(window.isFullScreen());
    EXPECT_FALSE(window.movable);
    EXPECT_EQ(items.full->text(), VideoCommands::kRestoreCaption);
    choose(items.full);
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_TRUE(window.movable);
    EXPECT_EQ(items.full->text(), VideoCommands::kFullCaption);
}

TEST_F(VideoCommandsTest, OwnSizeLeavesFullScreenFirstThenTakesTheSourceSize)
{
    // The reply's last two numbers, 320 and 240, become the window size and the surface geometry
    // after full screen is left and "Put Movie window" is sent.
    mci.answer(QStringLiteral("Where Movie source"), {0, QStringLiteral("0 0 320 240")});
    window.show();
    choose(items.full);
    choose(items.wsize);
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_EQ(items.full->text(), VideoCommands::kFullCaption);
    EXPECT_TRUE(mci.sent().contains(QStringLiteral("Put Movie window")));
    EXPECT_EQ(window.size(), QSize(320, 240));
    EXPECT_EQ(window.videoSurface->geometry(), QRect(0, 0, 320, 240));
}

TEST_F(VideoCommandsTest, OwnSizeWithoutAPictureLeavesTheWindowAsItIs)
{
    // A nonzero code with no reply text leaves the 400 x 300 size unchanged.
    mci.answer(QStringLiteral("Where Movie source"), {263, {}});
    window.resize(400, 300);
    choose(items.wsize);
    EXPECT_EQ(window.size(), QSize(400, 300));
}

TEST_F(VideoCommandsTest, ProportionalStretchTogglesPlacesThePictureAndIsSaved)
{
    // The fake view's suffix is appended to "put Movie destination"; with it cleared, the command
    // is sent bare.
    view.suffix = QStringLiteral(" at -3 5 336 253");
    choose(items.percentsize);
    EXPECT_TRUE(items.percentsize->isChecked());
    EXPECT_EQ(mci.sent().constLast(), S("put Movie destination at -3 5 336 253"));
    EXPECT_EQ(savedProportional, true);
    view.suffix.clear();
    choose(items.percentsize);
    EXPECT_FALSE(items.percentsize->isChecked());
    EXPECT_EQ(mci.sent().constLast(), S("put Movie destination"));
    EXPECT_EQ(savedProportional, false);
}

TEST_F(VideoCommandsTest, OnTopFlipsSettingAndCheckMarkTogetherAndRestoresTheBand)
{
    // Building the commands already called the restore callback once, so the toggle's call is
    // counted on top of that.
    const int restoresAtLoad = restores;
    EXPECT_EQ(restoresAtLoad, 1); // the window joins the band when it loads
    choose(items.ontop);
    EXPECT_TRUE(settings.videoAlwaysOnTop());
    EXPECT_TRUE(items.ontop->isChecked());
    EXPECT_EQ(savedOnTop, true);
    EXPECT_EQ(restores, restoresAtLoad + 1);
    choose(items.ontop);
    EXPECT_FALSE(settings.videoAlwaysOnTop());
    EXPECT_FALSE(items.ontop->isChecked());
    EXPECT_EQ(savedOnTop, false);
}

TEST_F(VideoCommandsTest, AResizeRefitsThePictureAndTellsTheMedium)
{
    // resize() only posts the resize. processEvents delivers it, so the surface fills 500 x 400
    // and the destination command goes out with the view's suffix.
    view.suffix = QStringLiteral(" at 0 0 10 10");
    window.show();
    window.resize(500, 400);
    QApplication::processEvents();
    EXPECT_EQ(window.videoSurface->geometry(), QRect(0, 0, 500, 400));
    EXPECT_EQ(mci.sent().constLast(), S("put Movie destination at 0 0 10 10"));
}

} // namespace

TEST_F(VideoCommandsTest, PictureAndTrayClicksReachThePopupTheToggleAndTheWindow)
{
    window.show();
    // A right press on the picture opens the popup and a left double click calls the toggle
    // callback, each once.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(20, 20), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(window.videoSurface, &right);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.videoSurface, &twice);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(toggles, 1);

    // A left click on the tray icon shows the window, also when its flag says shown.
    commands->trayMessage(514);
    EXPECT_TRUE(window.isVisible());
    choose(items.hideplay);
    ASSERT_FALSE(window.isVisible());
    commands->trayMessage(514);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(menus::tag(items.hideplay), S("0"));
    // 517 raises the popup count to 2, as a right click does; 515 changes neither the count nor
    // the window.
    commands->trayMessage(517);
    EXPECT_EQ(popups, 2);
    commands->trayMessage(515); // a double click means nothing here
    EXPECT_EQ(popups, 2);
    EXPECT_TRUE(window.isVisible());
}
