// The player's always-on-top windows under a window manager (jwm): while a message box is
// open none of them stays above it, and once it is closed they are on top again. Leaving
// and rejoining the band never costs the video window its picture: hidden and shown again
// afterwards it still shows the video (the engine's window lives inside it).
#include "support/commandmenu.h"
#include "support/desktop.h"
#include "support/mediamaker.h"
#include "support/playerprocess.h"
#include "support/programfolder.h"
#include "support/screen.h"
#include "support/testsupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace zirbel::test;

namespace {

// The root's properties and its children, read with the X tools.
QString rootId()
{
    QByteArray out;
    runTool(QStringLiteral("xwininfo"), {QStringLiteral("-root")}, &out);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Window id: (0x[0-9a-f]+)"))
                                          .match(QString::fromLatin1(out));
    return m.captured(1);
}

// The window and its parents up to the root's child that holds it (the manager's frame).
qulonglong topLevelOf(const QString &window)
{
    const qulonglong root = rootId().toULongLong(nullptr, 16);
    qulonglong id = window.toULongLong();
    for (int depth = 0; depth < 10; ++depth) {
        QByteArray out;
        runTool(QStringLiteral("xwininfo"),
                {QStringLiteral("-children"), QStringLiteral("-id"), QString::number(id)}, &out);
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Parent window id: (0x[0-9a-f]+)"))
                .match(QString::fromLatin1(out));
        const qulonglong parent = m.captured(1).toULongLong(nullptr, 16);
        if (parent == 0 || parent == root)
            return id;
        id = parent;
    }
    return id;
}

// The root's children from the bottom of the stack to the top (xwininfo lists the top first).
QList<qulonglong> stacking()
{
    QList<qulonglong> ids;
    QByteArray out;
    runTool(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")},
            &out);
    const QRegularExpression child(QStringLiteral("^\\s+(0x[0-9a-f]+) "),
                                   QRegularExpression::MultilineOption);
    for (auto it = child.globalMatch(QString::fromLatin1(out)); it.hasNext();)
        ids.prepend(it.next().captured(1).toULongLong(nullptr, 16));
    return ids;
}

bool above(const QString &window)
{
    return hasWindowState(window, "_NET_WM_STATE_ABOVE");
}

// A window of the process other than the named ones: the message box.
std::optional<QString> otherWindow(qint64 pid, const QStringList &known)
{
    QByteArray out;
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
             QString::number(pid), QString()},
            &out);
    for (const QByteArray &id : out.split('\n')) {
        const QString window = QString::fromLatin1(id.trimmed());
        if (!window.isEmpty() && !known.contains(window) && !windowName(window).isEmpty() &&
            windowName(window).contains(QStringLiteral("关于")))
            return window;
    }
    return std::nullopt;
}

// The middle of the window shows the test video's colour bars.
bool showsPicture(const QString &window)
{
    return brightShare(screenImage(), windowGeometry(window).adjusted(20, 20, -20, -20)) > 0.5;
}

TEST(StackingEndToEnd, NoWindowOfThePlayerStaysAboveAMessageBox)
{
    WindowManager manager;
    ASSERT_TRUE(manager.start());
    ProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    QTemporaryDir media;
    const QString clip = media.filePath(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(makeVideo(clip, 30));
    // The main window and the video window always on top.
    ASSERT_TRUE(folder.writeOptions("[check]\r\nCheck0=1\r\nCheck1=1\r\nCheck6=1\r\n"));
    PlayerProcess player(folder, {clip});
    ASSERT_TRUE(player.start());
    const auto main = player.waitForWindow();
    const auto video = player.waitForWindow(QStringLiteral("videoWindow"));
    ASSERT_TRUE(main && video) << player.errorOutput().constData();
    ASSERT_TRUE(waitUntil([&] { return above(*main) && above(*video); }));
    EXPECT_TRUE(waitUntil([&] { return showsPicture(*video); }));

    // 关于(Zirbel)... from the command menu.
    ASSERT_TRUE(chooseCommand(*main, QStringLiteral("about")));
    std::optional<QString> box;
    ASSERT_TRUE(waitUntil([&] {
        return (box = otherWindow(player.pid(), {*main, *video})).has_value();
    }));
    QThread::msleep(500);
    EXPECT_FALSE(above(*main));
    EXPECT_FALSE(above(*video));
    const QList<qulonglong> order = stacking();
    const qsizetype boxAt = order.indexOf(topLevelOf(*box));
    const qsizetype mainAt = order.indexOf(topLevelOf(*main));
    const qsizetype videoAt = order.indexOf(topLevelOf(*video));
    // Each found in the stack first: a window missing from it is below nothing.
    ASSERT_GE(boxAt, 0);
    ASSERT_GE(mainAt, 0);
    ASSERT_GE(videoAt, 0);
    EXPECT_LT(mainAt, boxAt);
    EXPECT_LT(videoAt, boxAt);
    keepScreen(QStringLiteral("message-box-over-on-top-windows"));

    // Closed, the two windows are on top again.
    ASSERT_TRUE(pressKeys({QStringLiteral("Return")}));
    EXPECT_TRUE(waitUntil([&] { return above(*main) && above(*video); }));

    // 视窗 > 隐藏播放 from the picture's popup hides the video window; 显示视窗 from the
    // command tree of Alt+F shows the same window again, on top and with its picture.
    ASSERT_TRUE(clickAt(*video, QPoint(60, 60), 3));
    QThread::msleep(500);
    ASSERT_TRUE(
        xdotool({QStringLiteral("mousemove"), QStringLiteral("1200"), QStringLiteral("700")}));
    ASSERT_TRUE(pressKeys(menuKeys(zirbel::menus::fileMenu(), QStringLiteral("hideplay"))));
    ASSERT_TRUE(waitUntil([&] { return isHidden(*video); }));
    // With the window hidden, its 全屏 and 恢复 rows are grey.
    ASSERT_TRUE(chooseCommand(*main, QStringLiteral("hideplay"),
                              {QStringLiteral("full"), QStringLiteral("wsize")}));
    ASSERT_TRUE(waitUntil([&] { return isViewable(*video); }));
    EXPECT_TRUE(waitUntil([&] { return above(*video); }));
    EXPECT_TRUE(waitUntil([&] { return showsPicture(*video); }))
        << player.errorOutput().constData();
    keepScreen(QStringLiteral("video-window-on-top-shown-again"));
    EXPECT_TRUE(player.terminate()) << player.errorOutput().constData();
}

} // namespace
