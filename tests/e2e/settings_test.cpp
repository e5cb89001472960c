// The settings dialog and the windows' taskbar and tray presence on a desktop with a window
// manager (jwm: a task list and a notification area), driven by keys and clicks.
#include "platform/inifile.h"
#include "platform/mediatypes.h"
#include "platform/units.h"
#include "support/commandmenu.h"
#include "support/desktop.h"
#include "support/mediamaker.h"
#include "support/playerprocess.h"
#include "support/programfolder.h"
#include "support/screen.h"
#include "support/skinlook.h"
#include "support/testsupport.h"

#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

using namespace zirbel::test;
using zirbel::platform::readIni;

namespace {

// The centre of a control laid out at x, y, w, h twips in its window.
QPoint twipsCentre(int x, int y, int w, int h)
{
    return {zirbel::platform::twipsToPixels(x + w / 2), zirbel::platform::twipsToPixels(y + h / 2)};
}

// The page labels of the dialog and its OK button.
QPoint pageLabel(int i)
{
    return twipsCentre(120, 900 + i * 330, 1440, 300);
}
const QPoint kOk = twipsCentre(240, 2640, 1200, 375);
// On the file association page (its page sits at 1680, 0 in the dialog).
const QPoint kSelectAll = twipsCentre(1680 + 1695, 120, 1095, 375);
const QPoint kSelectNone = twipsCentre(1680 + 1695, 600, 1095, 375);

// Main-window button k of the shipped skin Graphite, as its skin.ini places it: 2 hides the video
// window, 3 minimises.
QPoint skinButton(const ProgramFolder &folder, int k)
{
    const QStringList xy = readIni(folder.file(QStringLiteral("skins/Graphite/skin.ini")),
                                   QStringLiteral("button"), QStringLiteral("button%1").arg(k))
                               .split(QLatin1Char(','));
    return QPoint(zirbel::platform::twipsToPixels(xy.value(0).toDouble()),
                  zirbel::platform::twipsToPixels(xy.value(1).toDouble())) +
           QPoint(4, 4);
}

QString xdgDefault(const char *type)
{
    QByteArray out;
    runTool(QStringLiteral("xdg-mime"),
            {QStringLiteral("query"), QStringLiteral("default"), QLatin1String(type)}, &out);
    return QString::fromUtf8(out).trimmed();
}

class SettingsEndToEnd : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_desktop = new WindowManager;
        ASSERT_TRUE(s_desktop->start());
    }
    static void TearDownTestSuite()
    {
        delete s_desktop;
        s_desktop = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    QString saved(const char *section, const char *key) const
    {
        return readIni(m_folder.file(QStringLiteral("option.ini")), QLatin1String(section),
                       QLatin1String(key));
    }

    // The options command from the command menu.
    static std::optional<QString> openOptions(PlayerProcess &player, const QString &main)
    {
        if (!chooseCommand(main, QStringLiteral("options")))
            return std::nullopt;
        return player.waitForWindow(QStringLiteral("settingsDialog"));
    }

    static WindowManager *s_desktop;
    ProgramFolder m_folder;
};

WindowManager *SettingsEndToEnd::s_desktop = nullptr;

TEST_F(SettingsEndToEnd, TheOptionsCommandShowsEveryPageAndASkinClickAppliesAtOnce)
{
    PlayerProcess player(m_folder);
    ASSERT_TRUE(player.start());
    const auto main = player.waitForWindow();
    ASSERT_TRUE(main.has_value()) << player.errorOutput().constData();
    const auto dialog = openOptions(player, *main);
    ASSERT_TRUE(dialog.has_value()) << player.errorOutput().constData();
    EXPECT_EQ(windowName(*dialog), QStringLiteral("Zirbel_参数设置"));

    // Each page by its label, kept for a person to look at: the page area (right of the
    // labels) shows another picture for each, and the first page's again on a revisit.
    const auto pageArea = [&] {
        const QImage dialogNow = windowImage(*dialog);
        return dialogNow.copy(QRect(zirbel::platform::twipsToPixels(1680), 0,
                                    dialogNow.width() - zirbel::platform::twipsToPixels(1680),
                                    dialogNow.height()));
    };
    QList<QImage> pages;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(clickAt(*dialog, pageLabel(i)));
        QImage page;
        EXPECT_TRUE(waitUntil([&] {
            page = pageArea();
            return !page.isNull() && !pages.contains(page);
        })) << "page "
            << i << " shows a picture of its own";
        keepScreenshot(windowImage(*dialog), QStringLiteral("settings-page-%1").arg(i));
        pages << page;
    }
    ASSERT_TRUE(clickAt(*dialog, pageLabel(0)));
    EXPECT_TRUE(waitUntil([&] { return pageArea() == pages.first(); }))
        << "the first page looks as it did";

    // The skin page: a click on the other skin (Linen, second of the sorted list) loads it at
    // once, the dialog still open: its name saved and its pictures on the main window.
    ASSERT_TRUE(clickAt(*dialog, pageLabel(4)));
    ASSERT_TRUE(clickAt(*dialog, twipsCentre(1680 + 120, 120, 3855, 300)));
    ASSERT_TRUE(clickAt(*dialog, twipsCentre(1680 + 120, 120, 3855, 300) + QPoint(0, 18)));
    EXPECT_TRUE(waitUntil([&] { return saved("skin", "logo") == QLatin1String("Linen"); }))
        << saved("skin", "logo");
    const SkinLook linen(m_folder, QStringLiteral("Linen"));
    EXPECT_TRUE(waitUntil([&] { return linen.shows(windowImage(*main), 0, 0); }));
    EXPECT_TRUE(isViewable(*dialog));

    // OK hides the dialog and saves what it shows.
    ASSERT_TRUE(clickAt(*dialog, kOk));
    EXPECT_TRUE(waitUntil([&] { return isHidden(*dialog); }));
    EXPECT_EQ(saved("menu", "count"), QStringLiteral("30"));
    // A first start ticks no file type, so OK registers none.
    EXPECT_EQ(saved("list", "list"), QString());
    EXPECT_TRUE(player.terminate());
}

TEST_F(SettingsEndToEnd, OkWithTypesTickedMakesThePlayerTheDesktopsDefaultAndClearingUndoesIt)
{
    // Whatever the system gives the type (another player's entry, or none).
    const QString before = xdgDefault("audio/mpeg");
    ASSERT_NE(before, QStringLiteral("zirbel.desktop"));
    PlayerProcess player(m_folder);
    ASSERT_TRUE(player.start());
    const auto main = player.waitForWindow();
    ASSERT_TRUE(main.has_value()) << player.errorOutput().constData();
    auto dialog = openOptions(player, *main);
    ASSERT_TRUE(dialog.has_value());

    ASSERT_TRUE(clickAt(*dialog, pageLabel(2)));
    ASSERT_TRUE(clickAt(*dialog, kSelectAll));
    // The list scrolls to its last types, all ticked (kept for a person to look at).
    ASSERT_TRUE(clickAt(*dialog, twipsCentre(1680 + 120, 120, 1455, 2580), 5));
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("5")}));
    QThread::msleep(300);
    keepScreenshot(windowImage(*dialog), QStringLiteral("settings-types-scrolled"));
    ASSERT_TRUE(clickAt(*dialog, kOk));
    // Select all takes every type, the old ones and today's.
    for (const char *type : {"audio/mpeg", "audio/flac", "video/x-matroska"}) {
        EXPECT_TRUE(waitUntil([&] { return xdgDefault(type) == QLatin1String("zirbel.desktop"); }))
            << type << " " << xdgDefault(type);
    }
    QStringList old;
    QStringList more;
    for (qsizetype i = 0; i < zirbel::platform::associableExtensions().size(); ++i)
        (i < 28 ? old : more) << QString::number(i);
    EXPECT_EQ(saved("list", "list"), old.join(u','));
    EXPECT_EQ(saved("list", "list2"), more.join(u','));

    dialog = openOptions(player, *main);
    ASSERT_TRUE(dialog.has_value());
    ASSERT_TRUE(clickAt(*dialog, pageLabel(2)));
    ASSERT_TRUE(clickAt(*dialog, kSelectNone));
    ASSERT_TRUE(clickAt(*dialog, kOk));
    EXPECT_TRUE(waitUntil([&] { return xdgDefault("audio/mpeg") == before; }))
        << xdgDefault("audio/mpeg");
    EXPECT_EQ(saved("list", "list"), QString());
    EXPECT_EQ(saved("list", "list2"), QString());
    EXPECT_TRUE(player.terminate());
}

TEST_F(SettingsEndToEnd, TrayOnlyTakesTheTaskbarButtonAndItsIconBringsTheHiddenWindowBack)
{
    ASSERT_TRUE(m_folder.writeOptions("[skin]\r\nlogo=Graphite\r\n"
                                      "[options]\r\noption1=1\r\noption2=4\r\n"));
    PlayerProcess player(m_folder);
    ASSERT_TRUE(player.start());
    const auto main = player.waitForWindow();
    ASSERT_TRUE(main.has_value()) << player.errorOutput().constData();
    EXPECT_TRUE(waitUntil(
        [&] { return hasWindowState(*main, QByteArrayLiteral("_NET_WM_STATE_SKIP_TASKBAR")); }));
    std::optional<QString> icon;
    ASSERT_TRUE(waitUntil([&] { return (icon = trayIcon(player.pid())).has_value(); }));

    // The minimise button hides the window; a click on its icon brings it back, and so
    // does a second start of the program.
    ASSERT_TRUE(clickAt(*main, skinButton(m_folder, 3)));
    ASSERT_TRUE(waitUntil([&] { return isHidden(*main); }));
    ASSERT_TRUE(clickAt(*icon, QPoint(4, 4)));
    EXPECT_TRUE(waitUntil([&] { return isViewable(*main); }));
    EXPECT_TRUE(waitUntil(
        [&] { return hasWindowState(*main, QByteArrayLiteral("_NET_WM_STATE_SKIP_TASKBAR")); }));
    ASSERT_TRUE(clickAt(*main, skinButton(m_folder, 3)));
    ASSERT_TRUE(waitUntil([&] { return isHidden(*main); }));
    {
        PlayerProcess second(m_folder);
        ASSERT_TRUE(second.start());
        int code = -1;
        EXPECT_TRUE(second.waitForExit(10000, &code));
        EXPECT_EQ(code, 0);
    }
    EXPECT_TRUE(waitUntil([&] { return isViewable(*main); }));
    EXPECT_TRUE(waitUntil(
        [&] { return hasWindowState(*main, QByteArrayLiteral("_NET_WM_STATE_SKIP_TASKBAR")); }));

    // The display page: taskbar and notification area; the button comes back at once and
    // the choice is saved before OK.
    const auto dialog = openOptions(player, *main);
    ASSERT_TRUE(dialog.has_value());
    ASSERT_TRUE(clickAt(*dialog, pageLabel(1)));
    QThread::msleep(300);
    // The main window's "both" option: its group sits at 120, 90 on the page.
    ASSERT_TRUE(clickAt(*dialog, twipsCentre(1680 + 120 + 240, 90 + 600, 600, 255)));
    EXPECT_TRUE(waitUntil([&] { return saved("options", "option1") == QLatin1String("2"); }))
        << saved("options", "option1");
    EXPECT_TRUE(waitUntil(
        [&] { return !hasWindowState(*main, QByteArrayLiteral("_NET_WM_STATE_SKIP_TASKBAR")); }));
    // The main window, shown again for its new button, may cover the dialog: a person
    // brings the dialog forward first.
    ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), *dialog}));
    QThread::msleep(300);
    keepScreenshot(windowImage(*dialog), QStringLiteral("settings-presence"));
    ASSERT_TRUE(clickAt(*dialog, kOk));
    EXPECT_TRUE(waitUntil([&] { return isHidden(*dialog); }));
    EXPECT_TRUE(trayIcon(player.pid()).has_value());
    EXPECT_FALSE(hasWindowState(*main, QByteArrayLiteral("_NET_WM_STATE_SKIP_TASKBAR")));
    EXPECT_TRUE(player.terminate());
}

// A video hidden by the user, then a medium without a picture (its icon goes), then a
// video again: the icon comes back, the only way to the hidden window.
TEST_F(SettingsEndToEnd, TheVideoIconComesBackWithTheNextVideoWhileItsWindowIsHidden)
{
    QTemporaryDir media;
    QStringList files;
    for (const char *name : {"one.mp4", "two.mp3", "three.mp4"}) {
        files << media.filePath(QLatin1String(name));
        ASSERT_TRUE(QLatin1String(name).endsWith(QLatin1String(".mp3"))
                        ? makeTone(files.last(), 30)
                        : makeVideo(files.last(), 30));
    }
    const QString list = media.filePath(QStringLiteral("list.m3u"));
    ASSERT_TRUE(writeFile(list, files.join(QStringLiteral("\r\n")).toUtf8()));
    // The main window without an icon: the icon found is the video window's.
    ASSERT_TRUE(m_folder.writeOptions("[skin]\r\nlogo=Graphite\r\n"
                                      "[options]\r\noption1=0\r\noption2=5\r\n"));
    PlayerProcess player(m_folder, {list});
    ASSERT_TRUE(player.start());
    const auto main = player.waitForWindow();
    ASSERT_TRUE(main.has_value()) << player.errorOutput().constData();
    const auto video = player.waitForWindow(QStringLiteral("videoWindow"));
    ASSERT_TRUE(video.has_value()) << player.errorOutput().constData();
    ASSERT_TRUE(waitUntil([&] { return trayIcon(player.pid()).has_value(); }));

    ASSERT_TRUE(clickAt(*main, skinButton(m_folder, 2)));
    ASSERT_TRUE(waitUntil([&] { return !isViewable(*video); })) << "hidden by the user";
    ASSERT_TRUE(typeKey(*main, QStringLiteral("b")));
    ASSERT_TRUE(waitUntil([&] { return windowName(*main).startsWith(QStringLiteral("two * ")); }));
    EXPECT_TRUE(waitUntil([&] { return !trayIcon(player.pid()).has_value(); }))
        << "no icon for a medium without a picture";
    ASSERT_TRUE(typeKey(*main, QStringLiteral("b")));
    ASSERT_TRUE(
        waitUntil([&] { return windowName(*main).startsWith(QStringLiteral("three * ")); }));
    std::optional<QString> icon;
    ASSERT_TRUE(waitUntil([&] { return (icon = trayIcon(player.pid())).has_value(); }))
        << "the video's icon is back";
    EXPECT_FALSE(isViewable(*video));
    ASSERT_TRUE(clickAt(*icon, QPoint(4, 4)));
    EXPECT_TRUE(waitUntil([&] { return isViewable(*video); })) << "and brings the window back";
    EXPECT_TRUE(player.terminate());
}

} // namespace
