// The lyric window of the real player: a medium with an associated LRC file plays, the
// lyric window opens from the command menu, highlights and centres the line being sung,
// takes the timing shifts from its own menu, and keeps its associations in lyric.rml; a
// medium without one shows the LRC file named like it, never saved as an association.
#include "platform/textcodec.h"
#include "support/commandmenu.h"
#include "support/desktop.h"
#include "support/mediacontrols.h"
#include "support/mediamaker.h"
#include "support/playerprocess.h"
#include "support/programfolder.h"
#include "support/screen.h"
#include "support/soundserver.h"
#include "support/testsupport.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace zirbel::test;
using zirbel::platform::toAnsi;

namespace {

// Light lines on a dark ground, the current line in amber; colours as 0x00BBGGRR.
const QColor kNow(0xFF, 0xB0, 0x20);
const QColor kBack(0x18, 0x1C, 0x24);
const QColor kFore(0xD8, 0xD8, 0xD8);
const QByteArray kOptions = "[volume]\r\nbar2=65535\r\n"
                            "[lyric]\r\nfontname=WenQuanYi Zen Hei\r\nfontsize=15\r\n"
                            "forecolor=14211288\r\nnowcolor=2142463\r\nbackcolor=2366488\r\n";

// What a screenshot shows of the highlighted line: the rows and columns its colour covers.
struct Highlight
{
    int top = -1;
    int bottom = -1;
    int left = -1;
    int right = -1;
    int middle() const { return (top + bottom) / 2; }
    int width() const { return right - left + 1; }
};

bool near(const QColor &c, const QColor &colour)
{
    return std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
               std::abs(c.blue() - colour.blue()) <=
           24;
}

std::optional<Highlight> highlightIn(const QImage &picture)
{
    Highlight found;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!near(picture.pixelColor(x, y), kNow))
                continue;
            if (found.top < 0)
                found.top = y;
            found.bottom = y;
            found.left = found.left < 0 ? x : std::min(found.left, x);
            found.right = std::max(found.right, x);
        }
    }
    if (found.top < 0)
        return std::nullopt;
    return found;
}

// How many lines of text in the normal colour a screenshot shows below a row: the runs of
// rows that hold any of its pixels.
int normalLinesBelow(const QImage &picture, int row)
{
    int lines = 0;
    bool inLine = false;
    for (int y = row + 1; y < picture.height(); ++y) {
        bool any = false;
        for (int x = 0; x < picture.width() && !any; ++x)
            any = near(picture.pixelColor(x, y), kFore);
        if (any && !inLine)
            ++lines;
        inLine = any;
    }
    return lines;
}

class LyricsEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_folder.writeOptions(kOptions));
        ASSERT_TRUE(m_media.isValid());
    }

    QString media(const QString &name) const { return m_media.filePath(name); }
    QString rml() const { return m_folder.file(QStringLiteral("lyric.rml")); }

    // 歌词SHOW from the command menu.
    static std::optional<QString> showLyricWindow(PlayerProcess &player, const QString &main)
    {
        if (!chooseCommand(main, QStringLiteral("showlyric")))
            return std::nullopt;
        return player.waitForWindow(QStringLiteral("lyricWindow"));
    }

    // Starts the player and opens its lyric window from the command menu.
    struct Windows
    {
        QString main;
        QString lyric;
    };
    static std::optional<Windows> startWithLyricWindow(PlayerProcess &player)
    {
        if (!player.start())
            return std::nullopt;
        const auto main = player.waitForWindow();
        if (!main)
            return std::nullopt;
        const auto lyric = showLyricWindow(player, *main);
        if (!lyric)
            return std::nullopt;
        return Windows{*main, *lyric};
    }

    // A second start with the path: the running player replaces its list with it and plays.
    bool handOver(const QString &path) const
    {
        PlayerProcess second(m_folder, {path});
        int code = -1;
        return second.start() && second.waitForExit(10000, &code) && code == 0;
    }

    // An item of the lyric window's own menu, opened by a right click on the window.
    static bool lyricMenu(PlayerProcess &player, const QString &window, const char *item)
    {
        return clickAt(window, QPoint(60, 30), 3) &&
               player.waitForWindow(QStringLiteral("lyricfile"), 5000) &&
               pressKeys(menuKeys(zirbel::menus::lyricFileMenu(), QLatin1String(item)));
    }

    // Waits for the highlight to be as wide as a line of `characters` characters.
    static std::optional<Highlight> waitForLine(const QString &window, int from, int to)
    {
        std::optional<Highlight> seen;
        waitUntil(
            [&] {
                seen = highlightIn(windowImage(window));
                return seen && seen->width() >= from && seen->width() <= to;
            },
            12000);
        if (seen && seen->width() >= from && seen->width() <= to)
            return seen;
        return std::nullopt;
    }

    ProgramFolder m_folder;
    QTemporaryDir m_media;
};

// One character of the lyric font is about 20 pixels wide: the lines below are told apart
// by the width of what is highlighted.
constexpr int kOneLine[] = {10, 30};    // 1 character
constexpr int kFiveLine[] = {80, 120};  // 5 characters
constexpr int kNineLine[] = {150, 215}; // 9 characters

TEST_F(LyricsEndToEnd, ShowsTheSungLineCentredAndTakesTheShiftsFromItsMenu)
{
    const QString song = media(QStringLiteral("晴天.mp3"));
    ASSERT_TRUE(makeTone(song, 40));
    const QString lrc = media(QStringLiteral("晴天.lrc"));
    ASSERT_TRUE(writeFile(lrc, toAnsi(QStringLiteral("[ti:晴天]\r\n[ar:周同学]\r\n"
                                                     "[00:00.50]一\r\n[00:03.00]故事的小黄花\r\n"
                                                     "[00:12.00]从出生那年就飘着童年\r\n"
                                                     "[00:30.00]末\r\n"))));
    // Written by hand with LF and with an entry whose files are gone: the close writes it
    // back in the player's own form.
    ASSERT_TRUE(writeFile(rml(), toAnsi(media(QStringLiteral("gone.mp3")) + u'|' +
                                        media(QStringLiteral("gone.lrc")) + u'\n' + song + u'|' +
                                        lrc + u'\n')));

    PlayerProcess player(m_folder, {song});
    const auto windows = startWithLyricWindow(player);
    ASSERT_TRUE(windows.has_value()) << player.errorOutput().constData();
    const QString &lyric = windows->lyric;

    // At the second line's time its label is the highlighted one, at the window's centre.
    const auto second = waitForLine(lyric, kFiveLine[0], kFiveLine[1]);
    ASSERT_TRUE(second.has_value()) << "the five-character line is highlighted";
    QThread::msleep(400); // the strip's easing has ended
    const QImage shown = windowImage(lyric);
    const auto centred = highlightIn(shown);
    ASSERT_TRUE(centred.has_value());
    EXPECT_NEAR(centred->middle(), shown.height() / 2, 4);
    EXPECT_EQ(QColor(shown.pixel(shown.width() - 3, shown.height() - 3)), kBack);
    keepScreenshot(shown, QStringLiteral("lyric-lines"));

    // Paused before the third line (at 00:12), the second one stays highlighted. Each
    // 提前一秒 shows the lyric a second earlier: the third line is highlighted after as many
    // presses as the pause is whole seconds short of 12 s, rounded up, and not one sooner.
    ASSERT_TRUE(typeKey(lyric, QStringLiteral("space")));
    ASSERT_TRUE(waitForCorked(player.pid()));
    const double paused = reportedPosition();
    ASSERT_GE(paused, 3.0);
    ASSERT_LT(paused, 12.0);
    const int presses = int(std::ceil(12.0 - paused));
    const auto thirdShown = [&] {
        const auto now = highlightIn(windowImage(lyric));
        return now && now->width() >= kNineLine[0];
    };
    for (int i = 1; i < presses; ++i)
        ASSERT_TRUE(lyricMenu(player, lyric, "lyricprew"));
    EXPECT_FALSE(waitUntil(thirdShown, 1500))
        << presses - 1 << " presses, paused at " << paused << " s: still the second line";
    ASSERT_TRUE(lyricMenu(player, lyric, "lyricprew"));
    EXPECT_TRUE(waitUntil(thirdShown)) << presses << " presses, paused at " << paused << " s";

    // 关闭 from its menu: hidden, and lyric.rml written in the code page with CR LF.
    ASSERT_TRUE(lyricMenu(player, lyric, "lyricquit"));
    EXPECT_TRUE(waitUntil([&] { return readFile(rml()) == toAnsi(song + u'|' + lrc) + "\r\n"; }))
        << readFile(rml()).constData();
    EXPECT_TRUE(player.terminate());
}

TEST_F(LyricsEndToEnd, AnAssociationChosenInTheDialogSurvivesARestart)
{
    const QString song = media(QStringLiteral("雨 天.mp3"));
    ASSERT_TRUE(makeTone(song, 40));
    // Named unlike the song: until the association it has no lyric.
    const QString lrc = media(QStringLiteral("歌词 雨天.lrc"));
    ASSERT_TRUE(writeFile(
        lrc, QStringLiteral("[00:00.00]\n[00:01.00]一\n[00:20.00]故事的小黄花\n").toUtf8()));

    {
        PlayerProcess player(m_folder, {song});
        const auto windows = startWithLyricWindow(player);
        ASSERT_TRUE(windows.has_value()) << player.errorOutput().constData();
        const QString &lyric = windows->lyric;
        QThread::msleep(1500); // the banner scrolls in
        keepScreenshot(windowImage(lyric), QStringLiteral("lyric-banner"));
        EXPECT_FALSE(highlightIn(windowImage(lyric)).has_value()) << "no lyric yet: the banner";

        // 关联歌词: the file dialog takes the path typed into its name box.
        ASSERT_TRUE(lyricMenu(player, lyric, "lyricrelat"));
        ASSERT_TRUE(player.waitForWindow(QStringLiteral("fileDialog")).has_value());
        QThread::msleep(300);
        ASSERT_TRUE(typeText(lrc));
        ASSERT_TRUE(pressKeys({QStringLiteral("Return")}));
        EXPECT_TRUE(waitUntil([&] {
            return readFile(rml()) == toAnsi(song + u'|' + lrc) + "\r\n";
        })) << readFile(rml()).constData();
        EXPECT_TRUE(waitForLine(lyric, kOneLine[0], kOneLine[1]).has_value())
            << "the UTF-8 lyric shows at once";
        EXPECT_TRUE(player.terminate());
    }

    PlayerProcess again(m_folder, {song});
    const auto windows = startWithLyricWindow(again);
    ASSERT_TRUE(windows.has_value()) << again.errorOutput().constData();
    const QString &lyric = windows->lyric;
    EXPECT_TRUE(waitForLine(lyric, kOneLine[0], kOneLine[1]).has_value())
        << "the association came back with lyric.rml";
    EXPECT_TRUE(again.terminate());
}

TEST_F(LyricsEndToEnd, ShowsLyricsFoundBesideOrInTagsAndSavesNone)
{
    const QString song = media(QStringLiteral("晴天.mp3"));
    ASSERT_TRUE(makeTone(song, 40));
    ASSERT_TRUE(writeFile(media(QStringLiteral("晴天.lrc")),
                          toAnsi(QStringLiteral("[ti:晴天]\r\n[00:00.50]一\r\n"
                                                "[00:07.00]故事的小黄花\r\n[00:30.00]末\r\n"))));
    ASSERT_FALSE(QFile::exists(rml()));

    PlayerProcess player(m_folder, {song});
    const auto windows = startWithLyricWindow(player);
    ASSERT_TRUE(windows.has_value()) << player.errorOutput().constData();
    const QString &main = windows->main;
    const QString &lyric = windows->lyric;
    // The GB18030 file beside the song, its lines in step with the sound.
    EXPECT_TRUE(waitForLine(lyric, kOneLine[0], kOneLine[1]).has_value());
    EXPECT_TRUE(waitForLine(lyric, kFiveLine[0], kFiveLine[1]).has_value());
    keepScreenshot(windowImage(lyric), QStringLiteral("lyric-found-beside"));

    // A song whose USLT frame holds LRC text, handed to the running player.
    const QString tagged = media(QStringLiteral("标签.mp3"));
    ASSERT_TRUE(makeTone(tagged, 40));
    ASSERT_TRUE(runTool(QStringLiteral("mid3v2"),
                        {QStringLiteral("-e"), QStringLiteral("--USLT"),
                         QStringLiteral("词:[00\\:00.00]一二三四五六七八九\\n[00\\:30.00]末:chi"),
                         tagged}));
    ASSERT_TRUE(handOver(tagged));
    EXPECT_TRUE(waitForLine(lyric, kNineLine[0], kNineLine[1]).has_value())
        << "the nine-character line of the USLT frame";

    // A FLAC file whose LYRICS comment has no times: its lines under the highlighted header.
    const QString flac = media(QStringLiteral("风.flac"));
    ASSERT_TRUE(makeTone(flac, 40));
    ASSERT_TRUE(runTool(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("-c"),
                         QStringLiteral("import sys\nfrom mutagen.flac import FLAC\n"
                                        "f = FLAC(sys.argv[1])\nf['LYRICS'] = sys.argv[2]\n"
                                        "f.save()"),
                         flac, QStringLiteral("风吹过\n雨落下\n\n天晴了")}));
    ASSERT_TRUE(handOver(flac));
    QImage shown;
    std::optional<Highlight> header;
    EXPECT_TRUE(waitUntil(
        [&] {
            shown = windowImage(lyric);
            header = highlightIn(shown);
            return header && header->width() > kFiveLine[1] &&
                   normalLinesBelow(shown, header->bottom) == 3;
        },
        12000))
        << "the header highlighted above three lines";
    keepScreenshot(shown, QStringLiteral("lyric-untimed-tags"));

    ASSERT_TRUE(altQ(main));
    int code = -1;
    ASSERT_TRUE(player.waitForExit(10000, &code));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(readFile(rml()).isEmpty()) << "no association was made";
}

// A user's settings file gone (deleted to reset the settings): the lines show in the look
// the player ships, not black on black.
TEST_F(LyricsEndToEnd, WithoutASettingsFileTheLinesShowInTheShippedLook)
{
    ASSERT_TRUE(QFile::remove(m_folder.file(QStringLiteral("option.ini"))));
    const QString song = media(QStringLiteral("晴天.mp3"));
    ASSERT_TRUE(makeTone(song, 40));
    const QString lrc = media(QStringLiteral("晴天.lrc"));
    ASSERT_TRUE(writeFile(lrc, toAnsi(QStringLiteral("[ti:晴天]\r\n[00:00.50]一\r\n"
                                                     "[00:03.00]故事的小黄花\r\n"))));
    ASSERT_TRUE(writeFile(rml(), toAnsi(song + u'|' + lrc + QStringLiteral("\r\n"))));

    PlayerProcess player(m_folder, {song});
    const auto windows = startWithLyricWindow(player);
    ASSERT_TRUE(windows.has_value()) << player.errorOutput().constData();
    const QString &lyric = windows->lyric;
    EXPECT_TRUE(waitForLine(lyric, kOneLine[0], kOneLine[1]).has_value())
        << "the sung line shows in the shipped highlight";
    const QImage shown = windowImage(lyric);
    keepScreenshot(shown, QStringLiteral("lyric-without-settings"));
    EXPECT_EQ(QColor(shown.pixel(shown.width() - 3, shown.height() - 3)), kBack);
    EXPECT_TRUE(player.terminate());
}

// What the lyric window passes on to the player: a double-click hides and shows the main
// window, the menu square opens the main popup, typed keys run the player's keys, dropped
// files become the list.
TEST_F(LyricsEndToEnd, TheWindowPassesDoubleClicksItsMenuSquareAndKeysToThePlayer)
{
    QStringList songs;
    for (const char *name : {"first.mp3", "second.mp3", "dropped.mp3"}) {
        songs << media(QLatin1String(name));
        ASSERT_TRUE(makeTone(songs.last(), 40));
    }
    const QString dropped = songs.takeLast();
    const QString list = media(QStringLiteral("list.m3u"));
    ASSERT_TRUE(writeFile(list, songs.join(QStringLiteral("\r\n")).toUtf8()));
    PlayerProcess player(m_folder, {list});
    const auto windows = startWithLyricWindow(player);
    ASSERT_TRUE(windows.has_value()) << player.errorOutput().constData();
    const QString &main = windows->main;
    const QString &lyric = windows->lyric;
    const auto playing = [&](const char *name) {
        return waitUntil([&] { return windowName(main).startsWith(QLatin1String(name)); });
    };
    ASSERT_TRUE(playing("first * "));

    // The menu square at the top-left corner: the main popup, whose 下一首 plays the next
    // entry (添加, 打开, 媒体文件列表, 暂停, 前进, 后退, 上一首, 下一首; 播放 is grey).
    ASSERT_TRUE(clickAt(lyric, QPoint(4, 4)));
    QThread::msleep(500);
    ASSERT_TRUE(
        xdotool({QStringLiteral("mousemove"), QStringLiteral("1200"), QStringLiteral("780")}));
    QStringList keys;
    for (int i = 0; i < 8; ++i)
        keys << QStringLiteral("Down");
    ASSERT_TRUE(pressKeys(keys << QStringLiteral("Return")));
    EXPECT_TRUE(playing("second * ")) << windowName(main).toStdString();

    // A character key typed on the lyric window: z, the previous entry.
    ASSERT_TRUE(typeKey(lyric, QStringLiteral("z")));
    EXPECT_TRUE(playing("first * ")) << windowName(main).toStdString();

    const auto doubleClick = [&] {
        return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), lyric,
                        QStringLiteral("120"), QStringLiteral("150")}) &&
               xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                        QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")});
    };
    ASSERT_TRUE(doubleClick());
    EXPECT_TRUE(waitUntil([&] { return !isViewable(main); })) << "the main window hides";
    ASSERT_TRUE(doubleClick());
    EXPECT_TRUE(waitUntil([&] { return isViewable(main); })) << "and comes back";

    // A file dragged from another program onto the lyrics: it replaces the list and plays.
    ASSERT_TRUE(dragFiles({dropped}, lyric, QPoint(120, 150)));
    EXPECT_TRUE(playing("dropped * ")) << windowName(main).toStdString();

    // A key released on it: Alt+Q ends the player, which saves its list.
    ASSERT_TRUE(altQ(lyric));
    int code = -1;
    EXPECT_TRUE(player.waitForExit(10000, &code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readFile(m_folder.file(QStringLiteral("list.m3u"))), dropped.toUtf8() + "\r\n");
}

// 最小化 on the lyric window's menu: into the notification area where the desktop has one,
// else minimised with a taskbar button, and where there is not even a taskbar it stays on
// the screen. Never lost.
enum class Desktop { Bare, TaskbarOnly, TaskbarAndTray };

class LyricWindowMinimised : public LyricsEndToEnd, public ::testing::WithParamInterface<Desktop>
{};

TEST_P(LyricWindowMinimised, StaysWithinReach)
{
    std::optional<WindowManager> desktop;
    if (GetParam() != Desktop::Bare) {
        desktop.emplace(GetParam() == Desktop::TaskbarAndTray);
        ASSERT_TRUE(desktop->start());
    }
    // The main window without a taskbar button or icon: the lyric window's are the only ones.
    ASSERT_TRUE(m_folder.writeOptions(kOptions + "[options]\r\noption1=3\r\noption2=7\r\n"));
    const QString song = media(QStringLiteral("晴天.mp3"));
    ASSERT_TRUE(makeTone(song, 40));
    PlayerProcess player(m_folder, {song});
    const auto windows = startWithLyricWindow(player);
    ASSERT_TRUE(windows.has_value()) << player.errorOutput().constData();
    const QString &lyric = windows->lyric;
    const QByteArray skipTaskbar = "_NET_WM_STATE_SKIP_TASKBAR";
    EXPECT_TRUE(waitUntil([&] { return hasWindowState(lyric, skipTaskbar); }))
        << "no taskbar button of its own";

    ASSERT_TRUE(lyricMenu(player, lyric, "lyricmin"));
    switch (GetParam()) {
    case Desktop::Bare:
        EXPECT_TRUE(waitUntil([&] { return !hasWindowState(lyric, skipTaskbar); }));
        QThread::msleep(500);
        EXPECT_TRUE(isViewable(lyric)) << "nothing could bring it back";
        break;
    case Desktop::TaskbarOnly:
        ASSERT_TRUE(waitUntil([&] { return !isViewable(lyric); })) << "minimised";
        EXPECT_FALSE(hasWindowState(lyric, skipTaskbar));
        ASSERT_TRUE(clickTaskButton(0));
        EXPECT_TRUE(waitUntil([&] { return isViewable(lyric); })) << "its button brings it back";
        break;
    case Desktop::TaskbarAndTray: {
        ASSERT_TRUE(waitUntil([&] { return !isViewable(lyric); }));
        const auto icon = trayIcon(player.pid());
        ASSERT_TRUE(icon.has_value());
        ASSERT_TRUE(clickAt(*icon, QPoint(4, 4)));
        EXPECT_TRUE(waitUntil([&] { return isViewable(lyric); })) << "its icon brings it back";
        break;
    }
    }
    EXPECT_TRUE(player.terminate());
}

INSTANTIATE_TEST_SUITE_P(Desktops, LyricWindowMinimised,
                         ::testing::Values(Desktop::Bare, Desktop::TaskbarOnly,
                                           Desktop::TaskbarAndTray),
                         [](const ::testing::TestParamInfo<Desktop> &each) {
                             switch (each.param) {
                             case Desktop::Bare:
                                 return "Bare";
                             case Desktop::TaskbarOnly:
                                 return "TaskbarOnly";
                             case Desktop::TaskbarAndTray:
                                 return "TaskbarAndTray";
                             }
                             return "";
                         });

} // namespace
