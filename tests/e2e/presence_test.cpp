// The video window's taskbar button as the real window shows it to the desktop: an ordinary
// top-level window that a taskbar lists, its button given and taken by the presence options.
#include "support/desktop.h"
#include "support/mediamaker.h"
#include "support/playerprocess.h"
#include "support/programfolder.h"
#include "support/testsupport.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

using namespace zirbel::test;

namespace {

QByteArray property(const QString &window, const char *name)
{
    QByteArray out;
    runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QLatin1String(name)}, &out);
    return out.trimmed();
}

// The window that has the focus.
QString activeWindow()
{
    QByteArray out;
    runTool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}, &out);
    return QString::fromLatin1(out.trimmed());
}

// With a taskbar (jwm without a notification area) and on a bare display.
class VideoWindowPresence : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_media.isValid());
        m_clip = m_media.filePath(QStringLiteral("clip.mp4"));
        ASSERT_TRUE(makeVideo(m_clip, 30));
        if (GetParam()) {
            m_desktop.emplace(false);
            ASSERT_TRUE(m_desktop->start());
        }
    }

    ProgramFolder m_folder;
    QTemporaryDir m_media;
    QString m_clip;
    std::optional<WindowManager> m_desktop;
};

TEST_P(VideoWindowPresence, TaskbarOnlyGivesTheWindowAButtonAndNeitherTakesIt)
{
    const QByteArray skipTaskbar = "_NET_WM_STATE_SKIP_TASKBAR";
    // The main window has no button: the video window's is the first.
    ASSERT_TRUE(m_folder.writeOptions("[options]\r\noption1=3\r\noption2=4\r\n"));
    {
        PlayerProcess player(m_folder, {m_clip});
        ASSERT_TRUE(player.start());
        const auto video = player.waitForWindow(QStringLiteral("videoWindow"));
        ASSERT_TRUE(video.has_value()) << player.errorOutput().constData();
        // A window that is a tool, or that belongs to another, is kept off the taskbar.
        EXPECT_TRUE(waitUntil([&] { return !hasWindowState(*video, skipTaskbar); }));
        const QByteArray type = property(*video, "_NET_WM_WINDOW_TYPE");
        EXPECT_TRUE(type.contains("_NET_WM_WINDOW_TYPE_NORMAL")) << type.constData();
        EXPECT_FALSE(type.contains("_NET_WM_WINDOW_TYPE_UTILITY")) << type.constData();
        EXPECT_TRUE(property(*video, "WM_TRANSIENT_FOR").contains("not found"));
        if (m_desktop) {
            // The start ends with the main window on show, which takes the focus.
            ASSERT_TRUE(player.waitForWindow().has_value());
            // Its button on the taskbar activates the window, minimises the active window
            // and brings it back.
            // Under load the taskbar may list the window a moment after the click: a person
            // who sees nothing happen clicks again.
            const auto answered = [&] {
                return activeWindow() == *video || !isViewable(*video);
            };
            bool listed = false;
            for (int click = 0; click < 3 && !listed; ++click)
                listed = clickTaskButton(0) && waitUntil(answered, 3000);
            ASSERT_TRUE(listed) << "the taskbar lists the window";
            if (isViewable(*video)) {
                ASSERT_TRUE(clickTaskButton(0));
            }
            EXPECT_TRUE(waitUntil([&] { return !isViewable(*video); })) << "minimised";
            ASSERT_TRUE(clickTaskButton(0));
            EXPECT_TRUE(waitUntil([&] { return isViewable(*video); }));
        }
        EXPECT_TRUE(player.terminate());
    }

    ASSERT_TRUE(m_folder.writeOptions("[options]\r\noption1=3\r\noption2=7\r\n"));
    PlayerProcess player(m_folder, {m_clip});
    ASSERT_TRUE(player.start());
    const auto video = player.waitForWindow(QStringLiteral("videoWindow"));
    ASSERT_TRUE(video.has_value()) << player.errorOutput().constData();
    EXPECT_TRUE(waitUntil([&] { return hasWindowState(*video, skipTaskbar); }));
    EXPECT_TRUE(player.terminate());
}

INSTANTIATE_TEST_SUITE_P(Desktops, VideoWindowPresence, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &each) {
                             return each.param ? "Taskbar" : "Bare";
                         });

} // namespace
