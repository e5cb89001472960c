/*
 * Tests the player's playback layer against a scripted MCI device, with no real sound or video.
 * The fixture builds a Playback and a Displays over shared pieces: a playlist model, a fake view,
 * three slider values, a display state, a timer, menu items found by name, and a callback that
 * records every master volume. Each test drives Playback, SliderHandlers or Displays. It then
 * checks the exact MCI command strings sent, the state of the items and buttons, and the label
 * texts. Free tests cover the pure helpers: balance commands, clock text, the destination suffix
 * and the random source.
 */
#include "playback/balance.h"
#include "playback/clocktext.h"
#include "playback/destination.h"
#include "playback/displays.h"
#include "playback/displaystate.h"
#include "playback/playback.h"
#include "playback/playbackview.h"
#include "playback/sliderhandlers.h"
#include "playback/slidervalue.h"

#include "menus/commanditems.h"
#include "menus/keys.h"
#include "menus/menutree.h"
#include "playlist/playlistmodel.h"
#include "support/application.h"
#include "support/fakeplaybackview.h"
#include "support/scriptedmci.h"
#include "support/testsupport.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

#include <map>
#include <memory>

using namespace zirbel;
using namespace zirbel::playback;
using test::FakeView;
using test::ScriptedMci;

namespace {

// Turns a UTF-8 literal into a QString, so the Chinese captions and expected texts compare as text
// rather than as bytes.
QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The member order matters. m_owner comes before m_items, and every piece handed to Needs is
// declared before m_owned and m_displays. Members are destroyed in reverse order, so Displays goes
// first, then Playback, and only then the models they refer to.
class PlaybackTest : public ::testing::Test
{
protected:
    // Creates the application object once for the whole suite, before any QAction or QTimer in a
    // fixture exists.
    static void SetUpTestSuite() { zirbel::test::ensureApplication<QGuiApplication>(); }

    void SetUp() override
    {
        // The command tree's items, as the video window holds them.
        for (const menus::MenuRow &row : menus::fileMenu()) {
            // One action per file-menu row, parented to m_owner, so that CommandItems::find can
            // locate it by the object name that itemName gives it.
            auto *item = new QAction(S(row.caption), &m_owner);
            item->setObjectName(menus::itemName(row));
            item->setCheckable(row.checkable);
        }
        bool complete = false;
        // find reports through complete whether every item was found. The assert stops SetUp
        // early, because the tests dereference the items directly.
        m_items = menus::CommandItems::find(&m_owner, &complete);
        ASSERT_TRUE(complete);
        // The tag "0" is the default; the video test sets "1" and sees the video window stay
        // hidden.
        menus::setTag(m_items.hideplay, QStringLiteral("0"));
        // Volume runs 0..65535 from 40000, the value play hands to the master-volume callback.
        // Balance runs 0..2100 from 1050, which the Balance test maps to the centre.
        m_volume.setMax(65535);
        m_volume.setValue(40000);
        m_balance.setMax(2100);
        m_balance.setValue(1050);
        // The last need records each master volume the playback sets and reports success.
        m_owned = std::make_unique<Playback>(Playback::Needs{m_mci, m_list, m_items, m_view, m_seek,
                                                             m_volume, m_balance, m_display,
                                                             m_timer, [this](int v) {
                                                                 m_masterVolumes.push_back(v);
                                                                 return true;
                                                             }});
        m_playback = m_owned.get();
        // The title-scrolling switch is read through the lambda on every call, so a test can turn
        // scrolling on partway through.
        m_displays = std::make_unique<Displays>(Displays::Needs{
            m_list, *m_playback, m_items, m_view, m_seek, m_display, m_timer, [this] {
                return m_scrollTitle;
            }});

        // Files that exist open; the rest fail as a real device does.
        m_mci.answerWith([this](const QString &command) -> std::optional<ScriptedMci::Answer> {
            if (command.startsWith(QStringLiteral("open "))) {
                // This strips the five characters of "open " and the twelve of " alias Movie",
                // leaving the path, which is checked against m_missing.
                m_opened = command.mid(5).chopped(12);
                m_open = m_missing.contains(m_opened) ? false : true;
                // A missing path fails its open with 275, and every other path opens with 0.
                return ScriptedMci::Answer{m_open ? 0 : 275, {}};
            }
            // An open .avi answers 0, any other open medium 274, and a closed one 263. These codes
            // come back through videoStatus().
            if (command == QStringLiteral("status Movie window handle wait"))
                return ScriptedMci::Answer{
                    m_open ? (m_opened.endsWith(QStringLiteral(".avi")) ? 0 : 274) : 263, {}};
            if (command == QStringLiteral("status Movie length"))
                return ScriptedMci::Answer{m_open ? 0 : 263, QString::number(m_length)};
            // The position is answered here only once a test sets m_position. Otherwise a test
            // registers its own position answer.
            if (command == QStringLiteral("status Movie position") && m_position)
                return ScriptedMci::Answer{m_open ? 0 : 263, QString::number(*m_position)};
            return std::nullopt;
        });
    }

    // Writes a one-byte file under the temporary directory, creating any parent folders, and
    // returns its full path. A failed write is recorded but does not stop the test.
    QString file(const char *name)
    {
        const QString path = m_dir.filePath(S(name));
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(test::writeFile(path, "x"));
        return path;
    }

    QObject m_owner;
    menus::CommandItems m_items;
    QTemporaryDir m_dir;
    ScriptedMci m_mci;
    QString m_opened;
    bool m_open = false;
    QStringList m_missing;
    playlist::PlaylistModel m_list;
    FakeView m_view;
    SliderValue m_seek, m_volume, m_balance;
    DisplayState m_display;
    QTimer m_timer;
    std::vector<int> m_masterVolumes;
    // 200000 ms shows as 03:20 in the titles and seek labels below.
    qint64 m_length = 200000;
    std::optional<qint64> m_position; // what the medium answers when asked, when set
    std::unique_ptr<Playback> m_owned;
    Playback *m_playback = nullptr;
    std::unique_ptr<Displays> m_displays;
    bool m_scrollTitle = false;
};

// The device is stopped and closed before every open, even with nothing open. Play starts at the
// slider's 61500 and runs to the reported length. The scroll text is the title with its length, "晴
// 天 (03:20)", five times over, joined by "  ***  ".
TEST_F(PlaybackTest, PlayOpensTheCurrentAudioEntryAndPlaysFromTheSliderToTheEnd)
{
    const QString song = file("周 杰/晴 天.mp3");
    m_list.append({song});
    m_seek.setValue(61500); // paused there before

    m_playback->play();

    EXPECT_EQ(m_mci.sent(),
              (QStringList{S("stop Movie"), S("close Movie"), S("open ") + song + S(" alias Movie"),
                           S("window Movie handle 4242"), S("put Movie destination"),
                           S("set Movie time format milliseconds"),
                           S("status Movie window handle wait"), S("setaudio Movie volume to 1000"),
                           S("status Movie length"), S("play Movie from 61500 to 200000")}));
    // The master volume is the volume slider's value. The device itself gets volume 1000 because
    // the balance sits at its centre.
    EXPECT_EQ(m_masterVolumes, std::vector<int>{40000});
    // 274 is the window-handle answer for a non-.avi entry, and the video window stays hidden.
    EXPECT_EQ(m_playback->videoStatus(), S("274"));
    EXPECT_FALSE(m_view.videoShown);
    EXPECT_FALSE(m_view.videoTrayIcon);
    EXPECT_FALSE(m_items.pwindow->isVisible());
    EXPECT_FALSE(m_items.full->isEnabled());
    EXPECT_EQ(m_seek.max(), 200000);
    EXPECT_TRUE(m_timer.isActive());
    EXPECT_EQ(m_display.fullScrollText, S("晴 天 (03:20)  ***  晴 天 (03:20)  ***  晴 天 (03:20)  "
                                          "***  晴 天 (03:20)  ***  晴 天 (03:20)"));
    // The playing state of the controls.
    EXPECT_FALSE(m_playback->pausedFlag());
    EXPECT_FALSE(m_items.play->isEnabled());
    EXPECT_TRUE(m_items.pause->isEnabled());
    EXPECT_TRUE(m_items.showlyric->isVisible());
    // Each button index maps to the (enabled, number) pair the fake view records for it in the
    // playing state.
    const std::map<int, std::pair<bool, int>> buttons = {
        {1, {true, 1}}, {2, {false, 8}}, {6, {true, 0}},  {7, {false, 7}},
        {8, {true, 2}}, {9, {true, 3}},  {10, {true, 4}},
    };
    EXPECT_EQ(m_view.buttons, buttons);
}

// The suffix the view supplies is appended to "put Movie destination".
TEST_F(PlaybackTest, AVideoEntryShowsTheVideoWindowUnlessTheUserHidIt)
{
    m_list.append({file("clip.avi")});
    m_view.suffix = S(" at -3 5 336 253");
    m_playback->play();
    EXPECT_TRUE(m_mci.sent().contains(S("put Movie destination at -3 5 336 253")));
    EXPECT_EQ(m_playback->videoStatus(), S("0"));
    EXPECT_TRUE(m_view.videoShown);
    EXPECT_TRUE(m_items.pwindow->isVisible());
    EXPECT_TRUE(m_items.full->isEnabled());
    EXPECT_EQ(m_view.buttons[2], std::make_pair(true, 2));

    m_view.videoShown = false;
    // With the tag at "1", the next play keeps the window hidden, though its menu item shows.
    menus::setTag(m_items.hideplay, S("1"));
    m_playback->play();
    EXPECT_FALSE(m_view.videoShown);
    EXPECT_TRUE(m_items.pwindow->isVisible());
    // Hidden by the user, it still gets its tray icon, the way back to it.
    EXPECT_TRUE(m_view.videoTrayIcon);
}

// The middle entry's file was never written and it sits in m_missing, so its open answers 275.
TEST_F(PlaybackTest, AnEntryThatDoesNotOpenLeavesTheListAndTheNextOnePlays)
{
    const QStringList paths = {file("one.mp3"), m_dir.filePath(S("two.mp3")), file("three.mp3")};
    m_missing << paths[1];
    m_list.append(paths);
    m_list.rebuildDisplayList();
    m_list.setCurrentIndex(1);

    m_playback->play();

    // The failed entry leaves the list. The remaining display rows keep their original numbers,
    // and the current index of 1 now points at three.mp3, which plays from 0.
    EXPECT_EQ(m_list.paths(), (QStringList{paths[0], paths[2]}));
    EXPECT_EQ(m_list.display(), (QStringList{S("1. one.mp3"), S("3. three.mp3")}));
    EXPECT_EQ(m_list.currentIndex(), 1);
    EXPECT_EQ(m_mci.sent().last(), S("play Movie from 0 to 200000"));
    EXPECT_TRUE(m_mci.sent().contains(S("open ") + paths[2] + S(" alias Movie")));
    EXPECT_EQ(m_playback->videoStatus(), S("274"));
}

// All 20000 opens fail. The count is large, so handling each failure inside the handling of the
// previous one would nest 20000 calls deep.
TEST_F(PlaybackTest, WhenEveryEntryFailsTheListEmptiesItselfWithoutDeepRecursion)
{
    QStringList paths;
    for (int i = 0; i < 20000; ++i)
        paths << m_dir.filePath(QStringLiteral("gone%1.mp3").arg(i));
    m_missing = paths;
    m_list.append(paths);
    m_list.setCurrentIndex(19999);
    m_playback->play();
    EXPECT_TRUE(m_list.isEmpty());
    EXPECT_EQ(m_list.currentIndex(), 0);
    EXPECT_FALSE(m_timer.isActive());
    // 263 is the window-handle answer of a closed device, left over from the last failed attempt.
    EXPECT_EQ(m_playback->videoStatus(), S("263"));
}

// The track's start, 600000, becomes the offset. Its length, 180000, becomes the slider's maximum,
// and play runs from 600000 to 600000 + 180000 = 780000.
TEST_F(PlaybackTest, ACdTrackPlaysItsRangeOfTheDisc)
{
    m_list.append({file("Track05.cda")});
    m_mci.answer(S("status Movie position track 05"), {0, S("600000")});
    m_mci.answer(S("status Movie length track 05"), {0, S("180000")});
    m_playback->play();
    EXPECT_EQ(m_playback->trackOffset(), 600000);
    EXPECT_EQ(m_seek.max(), 180000);
    EXPECT_EQ(m_mci.sent().last(), S("play Movie from 600000 to 780000"));

    // Positions read back are made relative to the track.
    m_mci.answer(S("status Movie position"), {0, S("661500")});
    m_playback->positionTick();
    // 661500 − 600000 = 61500 ms, shown as 01:01.
    EXPECT_EQ(m_seek.value(), 61500);
    EXPECT_EQ(m_view.labels[0], S("01:01"));
}

// The lyric reloads only while its window is open. The show-lyric item is hidden then and visible
// otherwise.
TEST_F(PlaybackTest, PlayReloadsTheLyricWhileTheLyricWindowIsOpen)
{
    m_list.append({file("a.mp3")});
    m_view.lyricShown = true;
    m_items.showlyric->setVisible(false);
    m_playback->play();
    EXPECT_EQ(m_view.lyricReloads, 1);
    EXPECT_FALSE(m_items.showlyric->isVisible());

    m_view.lyricShown = false;
    m_playback->play();
    EXPECT_EQ(m_view.lyricReloads, 1);
    EXPECT_TRUE(m_items.showlyric->isVisible());
}

// After play, a reset sends only stop and close, empties the list and reports -1 as the video
// status.
TEST_F(PlaybackTest, StopAndResetClosesEverythingAndEmptiesTheList)
{
    m_list.append({file("a.mp3")});
    m_playback->play();
    m_mci.clearSent();
    m_playback->stopAndReset();
    EXPECT_EQ(m_mci.sent(), (QStringList{S("stop Movie"), S("close Movie")}));
    EXPECT_TRUE(m_list.isEmpty());
    EXPECT_EQ(m_playback->videoStatus(), S("-1"));
    EXPECT_EQ(m_view.mainWindowRestores, 1);
    EXPECT_EQ(m_view.lyricReloads, 1) << "the lyric follows the emptied list";

    // A second reset on the emptied list sends nothing.
    m_mci.clearSent();
    m_playback->stopAndReset();
    EXPECT_TRUE(m_mci.sent().isEmpty()) << "an empty list is left alone";
}

// Below the centre of 1050, the right channel gets the slider value and the left stays at 1000.
// Above it, the left gets 2100 − value, so 1100 gives 1000 and 2100 gives 0. At 995 the right gets
// 995, yet the title shows 0%.
TEST(Balance, CommandsAndTitlesAcrossTheSlider)
{
    struct Case
    {
        int balance;
        QStringList commands;
        const char *title;
    } cases[] = {
        {0,
         {S("setaudio Movie right volume to 0"), S("setaudio Movie left volume to 1000")},
         "声道平衡： 左: 100%"},
        {1000,
         {S("setaudio Movie right volume to 1000"), S("setaudio Movie left volume to 1000")},
         "声道平衡： 左: 0%"},
        {1050, {S("setaudio Movie volume to 1000")}, "声道平衡： 中心"},
        {1100,
         {S("setaudio Movie left volume to 1000"), S("setaudio Movie right volume to 1000")},
         "声道平衡： 右: 0%"},
        {2100,
         {S("setaudio Movie left volume to 0"), S("setaudio Movie right volume to 1000")},
         "声道平衡： 右: 100%"},
        {995,
         {S("setaudio Movie right volume to 995"), S("setaudio Movie left volume to 1000")},
         "声道平衡： 左: 0%"},
    };
    for (const Case &c : cases) {
        const BalanceSetting setting = balanceSetting(c.balance);
        EXPECT_EQ(setting.commands, c.commands) << c.balance;
        EXPECT_EQ(setting.title, S(c.title)) << c.balance;
    }
}

// Minutes are not capped at 99, seconds are truncated (59999 gives 00:59), and a negative time
// shows without its sign.
TEST(clockText, MinutesAndSecondsWithoutSign)
{
    struct Case
    {
        qint64 ms;
        const char *text;
    } cases[] = {{0, "00:00"},     {59999, "00:59"},    {61000, "01:01"},
                 {29000, "00:29"}, {6000000, "100:00"}, {-61000, "01:01"}};
    for (const Case &c : cases)
        EXPECT_EQ(clockText(c.ms), S(c.text)) << c.ms;
}

// The second play picks up the new length of 245000, so one step is 2% of it, 4900. 241000 + 4900
// clamps to 245000, and that play carries no end position. 3000 − 4900 clamps to 0.
TEST_F(PlaybackTest, TransportMovesWithinTheTrackAndAroundTheList)
{
    m_list.append({file("a.mp3"), file("b.mp3"), file("c.mp3")});
    m_playback->play();

    // Forward and back step 2 % of the length and stay inside the track.
    m_length = 245000;
    m_playback->play();
    m_seek.setValue(241000);
    m_playback->forward();
    EXPECT_EQ(m_seek.value(), 245000);
    EXPECT_EQ(m_mci.sent().last(), S("play Movie from 245000"));
    m_seek.setValue(3000);
    m_playback->back();
    EXPECT_EQ(m_seek.value(), 0);

    // Paused: only the slider moves.
    m_playback->pause();
    EXPECT_EQ(m_mci.sent().last(), S("pause Movie"));
    m_mci.clearSent();
    m_playback->forward();
    // While paused, forward moves the slider from 0 to 4900 and sends nothing.
    EXPECT_EQ(m_seek.value(), 4900);
    EXPECT_TRUE(m_mci.sent().isEmpty());

    // Next from the last entry wraps to the first, previous from the first wraps to the last, and
    // each resets the slider to 0.
    m_list.setCurrentIndex(2);
    m_playback->next();
    EXPECT_EQ(m_list.currentIndex(), 0);
    m_playback->previous();
    EXPECT_EQ(m_list.currentIndex(), 2);
    EXPECT_EQ(m_seek.value(), 0);

    // Stop leaves the playback paused and seeks the device to 0, so Play comes back enabled and
    // Pause goes disabled.
    m_playback->stopCommand();
    EXPECT_TRUE(m_playback->pausedFlag());
    EXPECT_EQ(m_mci.sent().mid(m_mci.sent().size() - 2),
              (QStringList{S("stop Movie"), S("seek Movie to 0")}));
    EXPECT_TRUE(m_items.play->isEnabled());
    EXPECT_FALSE(m_items.pause->isEnabled());
    EXPECT_EQ(m_view.buttons[7], std::make_pair(true, 1));
    EXPECT_EQ(m_view.buttons[8], std::make_pair(false, 8));
    EXPECT_EQ(m_view.buttons[9], std::make_pair(false, 9));
}

// releaseMedium asks the device for its position, 12500, in preference to the slider's last tick
// of 10000. It then stops and closes the device and keeps the timer off until resumeMedium plays
// from that position to the end.
TEST_F(PlaybackTest, ARewriteLetsGoOfTheMediumAndPlaysOnWhereItWas)
{
    m_list.append({file("a.mp3")});
    m_playback->play();
    m_seek.setValue(10000); // the last tick
    m_position = 12500;     // where the medium is now
    m_mci.clearSent();
    m_playback->releaseMedium();
    EXPECT_EQ(m_mci.sent(),
              (QStringList{S("status Movie position"), S("stop Movie"), S("close Movie")}));
    EXPECT_EQ(m_seek.value(), 12500);
    EXPECT_FALSE(m_timer.isActive()) << "a tick while the medium reopens would rewind it";
    m_playback->resumeMedium();
    EXPECT_EQ(m_mci.sent().last(), S("play Movie from 12500 to 200000"));
    EXPECT_TRUE(m_timer.isActive());

    // Paused: the medium stays closed until the next Play, the slider where it was.
    m_playback->pause();
    m_position = 20000;
    m_mci.clearSent();
    m_playback->releaseMedium();
    m_playback->resumeMedium();
    EXPECT_EQ(m_mci.sent(), (QStringList{S("stop Movie"), S("close Movie")}));
    EXPECT_EQ(m_seek.value(), 12500);
}

TEST_F(PlaybackTest, HoldingTheSeekSliderMutesAndSeeksUntilTheRelease)
{
    // Slider index 0 is the seek slider, 1 the volume and 2 the balance.
    SliderHandlers sliders(*m_playback);
    using enum SliderHandlers::Button;

    // An empty playlist: the press only stops the position timer.
    m_timer.start(500);
    // With nothing loaded, the press only stops the timer and sets the slider feedback that keeps
    // the label's text.
    sliders.mouseDown(0, Left);
    EXPECT_FALSE(m_timer.isActive());
    EXPECT_TRUE(m_masterVolumes.empty());
    EXPECT_TRUE(m_display.sliderFeedback);
    sliders.mouseUp(0, Left);
    EXPECT_FALSE(m_display.sliderFeedback);

    m_list.append({file("a.mp3")});
    m_playback->play();
    m_masterVolumes.clear();
    m_mci.clearSent();
    m_seek.setValue(90000);
    sliders.mouseDown(0, Left);
    EXPECT_FALSE(m_timer.isActive());
    // Holding the seek slider sets the master volume to 0. The label shows 90000 of 200000 ms as
    // 45%.
    EXPECT_EQ(m_masterVolumes, std::vector<int>{0});
    EXPECT_EQ(m_view.labels[1], S("定位：01:30 /03:20 (45%)"));
    m_seek.setValue(100000);
    sliders.mouseMove(0, Left);
    // Each move plays from the new position with no end, and the label follows: 100000 of 200000
    // is 50%.
    EXPECT_EQ(m_mci.sent(), QStringList{S("play Movie from 100000")});
    EXPECT_EQ(m_view.labels[1], S("定位：01:40 /03:20 (50%)"));
    sliders.mouseUp(0, Left);
    EXPECT_TRUE(m_timer.isActive());
    // Release restores the volume slider's 40000 and restarts the timer.
    EXPECT_EQ(m_masterVolumes, (std::vector<int>{0, 40000}));
    EXPECT_EQ(m_mci.sent().last(), S("play Movie from 100000"));
    EXPECT_FALSE(m_display.sliderFeedback);

    // Paused: the text follows the pointer and nothing plays.
    m_playback->pause();
    m_mci.clearSent();
    sliders.mouseDown(0, Left);
    m_seek.setValue(20000);
    sliders.mouseMove(0, Left);
    sliders.mouseUp(0, Left);
    EXPECT_TRUE(m_mci.sent().isEmpty());
    EXPECT_EQ(m_view.labels[1], S("定位：00:20 /03:20 (10%)"));

    // Other buttons do nothing; a maximum of 0 keeps the label's text.
    sliders.mouseDown(0, Other);
    EXPECT_FALSE(m_display.sliderFeedback);
    // seekText gives no text when the maximum is 0, which leaves the label as it was.
    EXPECT_EQ(seekText(10, 0), std::nullopt);
}

TEST_F(PlaybackTest, VolumeAndBalanceSlidersApplyWhileHeld)
{
    SliderHandlers sliders(*m_playback);
    using enum SliderHandlers::Button;
    // 32768 of 65535 shows as 50%, and pressing applies it to the master volume at once.
    m_volume.setValue(32768);
    sliders.mouseDown(1, Left);
    EXPECT_EQ(m_masterVolumes, std::vector<int>{32768});
    EXPECT_EQ(m_view.labels[1], S("音量调节：  50%"));
    EXPECT_TRUE(m_display.sliderFeedback);
    m_volume.setValue(65535);
    sliders.mouseMove(1, Left);
    EXPECT_EQ(m_view.labels[1], S("音量调节：  100%"));
    sliders.mouseUp(1, Left);
    EXPECT_FALSE(m_display.sliderFeedback);

    m_balance.setValue(0);
    // A balance of 0 sends the full-left pair and shows "左: 100%".
    sliders.mouseDown(2, Left);
    EXPECT_EQ(m_mci.sent().mid(m_mci.sent().size() - 2),
              (QStringList{S("setaudio Movie right volume to 0"),
                           S("setaudio Movie left volume to 1000")}));
    EXPECT_EQ(m_view.labels[1], S("声道平衡： 左: 100%"));

    // The arrow keys cap the volume.
    m_volume.setValue(64999);
    // Up adds to the volume but stops at 65535. Down from 500 stops at 0.
    m_playback->sliderKeyUp(Qt::Key_Up);
    EXPECT_EQ(m_volume.value(), 65535);
    m_volume.setValue(500);
    m_playback->sliderKeyUp(Qt::Key_Down);
    EXPECT_EQ(m_volume.value(), 0);
}

// An end is simulated by making the device report the full 200000 as its position on the next
// tick.
TEST_F(PlaybackTest, EachPlayModeDecidesWhatFollowsTheEndOfATrack)
{
    m_list.append({file("a.mp3"), file("b.mp3")});
    const auto endTrack = [this] {
        m_mci.answer(S("status Movie position"), {0, S("200000")});
        m_playback->positionTick();
    };

    // Mode 2 checks its menu item, shows its tip and wraps at the end: from 0 to 1, then from 1
    // back to 0.
    m_playback->choosePlayMode(2);
    EXPECT_TRUE(m_items.lround[2]->isChecked());
    EXPECT_EQ(m_view.playModeTip, S("列表循环"));
    m_playback->play();
    endTrack();
    EXPECT_EQ(m_list.currentIndex(), 1);
    endTrack();
    EXPECT_EQ(m_list.currentIndex(), 0);

    // Mode 1 repeats the current entry from 0.
    m_playback->choosePlayMode(1);
    endTrack();
    EXPECT_EQ(m_list.currentIndex(), 0);
    EXPECT_EQ(m_mci.sent().last(), S("play Movie from 0 to 200000"));

    // Random: the same sequence in every run, both entries chosen over many ends.
    m_playback->choosePlayMode(3);
    int picks[2] = {0, 0};
    for (int i = 0; i < 200; ++i) {
        endTrack();
        ++picks[m_list.currentIndex()];
    }
    EXPECT_GT(picks[0], 60);
    EXPECT_GT(picks[1], 60);

    // Default: the track stops at its start, paused, and the timer goes off.
    m_playback->choosePlayMode(0);
    endTrack();
    EXPECT_EQ(m_seek.value(), 0);
    EXPECT_TRUE(m_playback->pausedFlag());
    EXPECT_FALSE(m_timer.isActive());

    // A held slider keeps the track from ending.
    m_playback->choosePlayMode(2);
    m_playback->play();
    // With slider feedback set, a tick at the end position does not advance the list.
    m_display.sliderFeedback = true;
    const int index = m_list.currentIndex();
    endTrack();
    EXPECT_EQ(m_list.currentIndex(), index);

    // The mode button steps round.
    m_playback->choosePlayMode(3);
    // Stepping from 3, the last mode, wraps to 0, and the view is told the new mode.
    m_playback->stepPlayMode();
    EXPECT_EQ(m_playback->playMode(), 0);
    EXPECT_EQ(m_view.playMode, 0);
}

// Without proportional scaling the suffix is empty. An empty size reply still yields a rectangle.
TEST(DestinationSuffix, KeepsTheSourceProportionsInsideTheWindow)
{
    struct Case
    {
        bool proportional;
        const char *reply;
        QSizeF window;
        const char *suffix;
    } cases[] = {
        // The width limits a 320 x 240 picture in 5000 x 4000 twips.
        {true, "0 0 320 240", {5000, 4000}, " at -3 5 336 253"},
        // The height limits it in a wide window.
        {true, "0 0 320 240", {9000, 3600}, " at 136 -3 323 243"},
        {false, "0 0 320 240", {5000, 4000}, ""},
        // No picture: the reply is empty and the rectangle degenerate.
        {true, "", {5000, 4000}, " at 163 -3 3 270"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(destinationSuffix(c.proportional, S(c.reply), c.window, 15, 15), S(c.suffix))
            << c.reply << " " << c.window.width();
}

// 65000 ms shows as 01:05 next to the name without its extension. The count label reads position
// over total.
TEST_F(PlaybackTest, TheRefreshTickShowsTitlesAndCountAndBlinksWhilePaused)
{
    m_list.append({file("abc.mp3"), file("b.mp3")});
    m_length = 65000;
    m_playback->play();

    m_displays->tick();
    EXPECT_EQ(m_view.mainText, S("abc * 01:05"));
    EXPECT_EQ(m_view.labels[1], S("abc * 01:05"));
    EXPECT_EQ(m_view.videoText, m_list.path(0));
    EXPECT_EQ(m_view.labels[2], S("1 / 2"));
    EXPECT_EQ(m_view.geometryRemembered, 1);

    // Scrolling: the window text shows 30 characters and moves one per tick, starting over
    // when fewer than half remain.
    m_scrollTitle = true;
    const QString full = m_display.fullScrollText;
    m_displays->tick();
    EXPECT_EQ(m_view.mainText, full.mid(1, 30));
    for (int i = 0; i < 200 && m_display.scrollText.size() >= full.size() / 2; ++i)
        m_displays->tick();
    m_displays->tick();
    EXPECT_EQ(m_display.scrollText, full);

    // A held slider keeps its text in the title label.
    m_display.sliderFeedback = true;
    m_view.labels[1] = S("音量调节：  50%");
    m_displays->tick();
    EXPECT_EQ(m_view.labels[1], S("音量调节：  50%"));
    m_display.sliderFeedback = false;

    // Paused: shown one tick, hidden the next; Play shows it steadily at once.
    m_playback->pause();
    std::vector<bool> shown;
    for (int i = 0; i < 4; ++i) {
        m_displays->tick();
        shown.push_back(m_view.labelVisible[0]);
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
    m_playback->play();
    EXPECT_TRUE(m_view.labelVisible[0]);
    m_displays->tick();
    EXPECT_TRUE(m_view.labelVisible[0]);
}

// The title shows as soon as Play names an entry, before its open has answered (the first
// open loads libmpv): the entry's name alone, or a saved entry's title with its saved length;
// the medium's own length replaces it at once when the open answers, without waiting for a tick.
TEST_F(PlaybackTest, WhileAnEntryOpensItsTitleShowsAndTheLengthFollowsAtOnce)
{
    const QString song = file("abc.mp3");
    m_list.append({song});
    m_length = 65000;
    QStringList titles;
    // Records the main text on each titleChanged, to show the order of the titles.
    QObject::connect(m_playback, &Playback::titleChanged, [&] { titles << m_view.mainText; });

    m_playback->play();
    // Play emits the bare name first, then the name with the medium's 65000 ms as 01:05.
    EXPECT_EQ(titles, (QStringList{S("abc"), S("abc * 01:05")}));

    // A saved entry: its title from the saved state stands until the open answers.
    titles.clear();
    // A saved title of 60000 ms shows as 01:00 until the open answers with 65000.
    m_display.setTitle(song, 60000);
    m_seek.setMax(60000);
    m_playback->play();
    EXPECT_EQ(titles, (QStringList{S("abc * 01:00"), S("abc * 01:05")}));

    // A name without its length does not scroll.
    m_scrollTitle = true;
    // An opening title has no length, so even with scrolling on it stays the bare name through the
    // ticks.
    m_display.setOpeningTitle(file("b.mp3"));
    for (int i = 0; i < 3; ++i)
        m_displays->tick();
    EXPECT_EQ(m_view.mainText, S("b"));
}

TEST_F(PlaybackTest, AnEmptyPlaylistPutsEveryDisplayAndControlIntoTheEmptyState)
{
    m_list.append({file("a.mp3")});
    m_playback->play();
    m_playback->stopAndReset();
    // In remaining-time mode the empty state still shows "-00:00", and the timer stays off.
    m_display.timeMode = 1;
    m_displays->tick();
    EXPECT_FALSE(m_timer.isActive());
    EXPECT_EQ(m_view.labels[0], S("-00:00"));
    EXPECT_EQ(m_view.labels[1], S("Zirbel          "));
    EXPECT_EQ(m_view.labels[2], S("0 / 0"));
    EXPECT_EQ(m_view.mainText, S("Zirbel"));
    EXPECT_EQ(m_view.videoText, S("Zirbel视频窗口"));
    for (QAction *item : {m_items.play, m_items.pause, m_items.back, m_items.prew, m_items.up,
                          m_items.down, m_items.listfind})
        EXPECT_FALSE(item->isEnabled()) << item->objectName();
    EXPECT_FALSE(m_items.pwindow->isVisible());
    EXPECT_FALSE(m_items.showlyric->isVisible());
    // Every transport button is disabled. Buttons 1 and 10 show the numbers 7 and 10.
    for (int k : {1, 2, 6, 7, 8, 9, 10})
        EXPECT_FALSE(m_view.buttons[k].first) << k;
    EXPECT_EQ(m_view.buttons[1].second, 7);
    EXPECT_EQ(m_view.buttons[10].second, 10);
}

TEST_F(PlaybackTest, TheTimeLabelSwitchesBetweenElapsedAndRemaining)
{
    m_list.append({file("a.mp3")});
    m_playback->play();
    m_seek.setValue(61000);
    // Clicking the time label switches to remaining time: 200000 − 61000 = 139000 ms, shown as
    // "-02:19". Clicking label 1 changes nothing, and a second click on label 0 goes back to
    // elapsed time.
    m_displays->labelClicked(0);
    EXPECT_EQ(m_display.timeMode, 1);
    EXPECT_EQ(m_view.labels[0], S("-02:19"));
    m_displays->labelClicked(1);
    EXPECT_EQ(m_display.timeMode, 1) << "only the time label switches";
    m_displays->labelClicked(0);
    EXPECT_EQ(m_view.labels[0], S("01:01"));
    EXPECT_TRUE(m_view.labelVisible[0]);
}

TEST_F(PlaybackTest, KeysRunTheirItemsOnlyWhileTheItemsAreEnabled)
{
    m_list.append({file("a.mp3")});
    struct Case
    {
        char16_t key;
        const char *item;
    };
    // Before anything plays every transport item is enabled as designed.
    m_playback->play(); // play disabled, pause enabled
    // While playing, space maps to pause. Uppercase B and Z and lowercase q map to no item.
    for (const Case &c : std::initializer_list<Case>{{u' ', "pause"},
                                                     {u'b', "down"},
                                                     {u'z', "up"},
                                                     {u'c', "add"},
                                                     {u'g', "diskfind"},
                                                     {u'x', "open"},
                                                     {u'v', "openonefile"},
                                                     {u'f', "listfind"},
                                                     {u'B', ""},
                                                     {u'Z', ""},
                                                     {u'q', ""}})
        EXPECT_EQ(menus::keyPressItem(QChar(c.key), m_items), S(c.item)) << char(c.key);
    m_playback->pause();
    // Once paused, space maps to play. Escape maps to full only while that item is enabled.
    EXPECT_EQ(menus::keyPressItem(QChar(u' '), m_items), S("play"));
    m_items.full->setEnabled(false);
    EXPECT_EQ(menus::keyPressItem(QChar(27), m_items), QString());
    m_items.full->setEnabled(true);
    EXPECT_EQ(menus::keyPressItem(QChar(27), m_items), S("full"));

    // Alt letters map to their actions only when the second argument is true.
    EXPECT_EQ(menus::altKeyUp('Q', true), menus::AltKey::Quit);
    EXPECT_EQ(menus::altKeyUp('F', true), menus::AltKey::FileMenu);
    EXPECT_EQ(menus::altKeyUp('L', true), menus::AltKey::ListMenu);
    EXPECT_EQ(menus::altKeyUp('Q', false), menus::AltKey::None);

    // The arrows: seek by 2 % and the volume by 1000 within its range.
    m_volume.setValue(64999);
    m_playback->sliderKeyUp(Qt::Key_Up);
    EXPECT_EQ(m_volume.value(), 65535);
    EXPECT_EQ(m_masterVolumes.back(), 65535);
    m_volume.setValue(500);
    m_playback->sliderKeyUp(Qt::Key_Down);
    EXPECT_EQ(m_volume.value(), 0);
    m_seek.setValue(10000);
    // Right and left step the seek slider by 2% of 200000, which is 4000.
    m_playback->sliderKeyUp(Qt::Key_Right);
    EXPECT_EQ(m_seek.value(), 14000);
    m_playback->sliderKeyUp(Qt::Key_Left);
    EXPECT_EQ(m_seek.value(), 10000);
}

// Two fresh sources produce the same 10000 values, each in [0, 1), with a mean within 0.02 of 0.5.
TEST(RandomSource, IsUniformInUnitIntervalAndRepeatsFromRunToRun)
{
    RandomSource a, b;
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        const double r = a.next();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        EXPECT_EQ(r, b.next());
        sum += r;
    }
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

} // namespace
