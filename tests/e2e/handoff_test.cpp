// A second start of the real player while one runs, on a desktop with a window manager:
// its file or "show" goes to the running player, and a peer that talks nonsense to the
// link changes nothing.
#include "platform/textcodec.h"
#include "support/desktop.h"
#include "support/mediacontrols.h"
#include "support/mediamaker.h"
#include "support/playerprocess.h"
#include "support/programfolder.h"
#include "support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace zirbel::test;

namespace {

QString title()
{
    return playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")});
}

class HandOffEndToEnd : public ::testing::Test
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

    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_media.isValid());
        m_first = m_media.filePath(QStringLiteral("第一首.mp3"));
        m_second = m_media.filePath(QStringLiteral("second song.mp3"));
        ASSERT_TRUE(makeTone(m_first, 30, 440));
        ASSERT_TRUE(makeTone(m_second, 30, 660));
    }

    // A second start with these arguments; true when it ended by itself with exit code 0
    // without showing a window. *took gets how long it ran.
    bool secondStartEnds(const QStringList &arguments, qint64 *took = nullptr)
    {
        QElapsedTimer clock;
        clock.start();
        PlayerProcess second(m_folder, arguments);
        if (!second.start())
            return false;
        int code = -1;
        const bool ended = second.waitForExit(10000, &code);
        if (took)
            *took = clock.elapsed();
        return ended && code == 0;
    }

    static WindowManager *s_desktop;
    ProgramFolder m_folder;
    QTemporaryDir m_media;
    QString m_first;
    QString m_second;
};

WindowManager *HandOffEndToEnd::s_desktop = nullptr;

TEST_F(HandOffEndToEnd, ASecondStartWithAFileHandsItToThePlayerThatRuns)
{
    ASSERT_TRUE(m_folder.writeOptions("[volume]\r\nbar2=65535\r\n"));
    PlayerProcess player(m_folder, {m_first});
    ASSERT_TRUE(player.start());
    const auto window = player.waitForWindow();
    ASSERT_TRUE(window.has_value()) << player.errorOutput().constData();
    ASSERT_TRUE(waitUntil([] { return title() == QStringLiteral("第一首"); }));
    // Well into the first song, so that a restart is told from going on.
    QThread::msleep(3000);

    // Named relative to the second start's working folder, as a shell passes it.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_media.path()));
    qint64 took = 0;
    const bool ended = secondStartEnds({QStringLiteral("second song.mp3")}, &took);
    QDir::setCurrent(before);
    EXPECT_TRUE(ended);
    std::printf("the second start ended after %lld ms\n", static_cast<long long>(took));

    EXPECT_TRUE(waitUntil([] { return title() == QStringLiteral("second song"); })) << title();
    EXPECT_EQ(playerctl({QStringLiteral("status")}), QStringLiteral("Playing"));
    EXPECT_LT(playerctl({QStringLiteral("position")}).toDouble(), 2.5) << "plays from the start";

    // An M3U list replaces the list, its duplicates removed, and its first entry plays.
    const QString list = m_media.filePath(QStringLiteral("two.m3u"));
    ASSERT_TRUE(writeFile(list, (m_first + u'\n' + m_second + u'\n' + m_first + u'\n').toUtf8()));
    EXPECT_TRUE(secondStartEnds({list}));
    EXPECT_TRUE(waitUntil([] { return title() == QStringLiteral("第一首"); })) << title();

    EXPECT_TRUE(player.terminate());
    EXPECT_EQ(zirbel::platform::fromAnsi(readFile(m_folder.file(QStringLiteral("list.m3u")))),
              m_first + QStringLiteral("\r\n") + m_second + QStringLiteral("\r\n"));
}

TEST_F(HandOffEndToEnd, ASecondStartWithoutAFileBringsTheMinimisedPlayerBack)
{
    PlayerProcess player(m_folder);
    ASSERT_TRUE(player.start());
    const auto window = player.waitForWindow();
    ASSERT_TRUE(window.has_value()) << player.errorOutput().constData();

    ASSERT_TRUE(xdotool({QStringLiteral("windowminimize"), *window}));
    ASSERT_TRUE(waitUntil([&] { return isHidden(*window); }));
    EXPECT_TRUE(secondStartEnds({}));
    EXPECT_TRUE(waitUntil([&] { return isViewable(*window); }));
    EXPECT_TRUE(player.terminate());
}

TEST_F(HandOffEndToEnd, WithSeveralPlayersAllowedOnlyAStartWithoutAFileGoesOn)
{
    ASSERT_TRUE(m_folder.writeOptions("[check]\r\ncheck2=1\r\n[volume]\r\nbar2=65535\r\n"));
    PlayerProcess player(m_folder, {m_first});
    ASSERT_TRUE(player.start());
    const auto window = player.waitForWindow();
    ASSERT_TRUE(window.has_value()) << player.errorOutput().constData();
    ASSERT_TRUE(waitUntil([] { return title() == QStringLiteral("第一首"); }));

    // Without a file: the running player is shown and a second one starts.
    PlayerProcess another(m_folder);
    ASSERT_TRUE(another.start());
    EXPECT_TRUE(another.waitForWindow().has_value()) << another.errorOutput().constData();

    // With a file: it still goes to the first player, and the start ends.
    EXPECT_TRUE(secondStartEnds({m_second}));
    EXPECT_TRUE(waitUntil([&] {
        return windowName(*window).startsWith(QStringLiteral("second song"));
    })) << windowName(*window);

    EXPECT_TRUE(another.terminate());
    EXPECT_TRUE(player.terminate());
}

TEST_F(HandOffEndToEnd, APeerWritingNonsenseToTheLinkChangesNothing)
{
    ASSERT_TRUE(m_folder.writeOptions("[volume]\r\nbar2=65535\r\n"));
    PlayerProcess player(m_folder, {m_first});
    ASSERT_TRUE(player.start());
    const auto window = player.waitForWindow();
    ASSERT_TRUE(window.has_value()) << player.errorOutput().constData();
    ASSERT_TRUE(waitUntil([] { return title() == QStringLiteral("第一首"); }));

    const QString link =
        QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(QStringLiteral("zirbel-instance"));
    for (const QByteArray &nonsense : {QByteArray("play ") + m_second.toUtf8(),
                                       QByteArray(1 << 20, '/'), QByteArray("/tmp/\xff\xfe")}) {
        QLocalSocket peer;
        peer.connectToServer(link);
        ASSERT_TRUE(peer.waitForConnected(2000)) << link.toStdString();
        peer.write(nonsense);
        // The player reads at most a command's worth and cuts the peer off.
        QElapsedTimer clock;
        clock.start();
        while (peer.bytesToWrite() > 0 && peer.state() == QLocalSocket::ConnectedState &&
               clock.elapsed() < 5000)
            peer.waitForBytesWritten(100);
        peer.disconnectFromServer();
    }
    // The player answers at once and still plays its own song.
    EXPECT_EQ(playerctl({QStringLiteral("status")}), QStringLiteral("Playing"));
    QThread::msleep(500);
    EXPECT_EQ(title(), QStringLiteral("第一首"));
    EXPECT_TRUE(typeKey(*window, QStringLiteral("space")));
    EXPECT_TRUE(
        waitUntil([] { return playerctl({QStringLiteral("status")}) == QLatin1String("Paused"); }));
    // And a proper hand-off still reaches it.
    EXPECT_TRUE(secondStartEnds({m_second}));
    EXPECT_TRUE(waitUntil([] { return title() == QStringLiteral("second song"); })) << title();
    EXPECT_TRUE(player.terminate());
}

TEST_F(HandOffEndToEnd, WithoutAStoredVolumeTheFirstPlayLeavesTheMasterVolumeAlone)
{
    ASSERT_TRUE(runTool(QStringLiteral("pactl"),
                        {QStringLiteral("set-sink-volume"), QStringLiteral("@DEFAULT_SINK@"),
                         QStringLiteral("40%")}));
    const auto volume = [] {
        QByteArray out;
        runTool(QStringLiteral("pactl"),
                {QStringLiteral("get-sink-volume"), QStringLiteral("@DEFAULT_SINK@")}, &out);
        return out;
    };
    ASSERT_TRUE(volume().contains(" 40%")) << volume().constData();

    // No option.ini at all.
    ASSERT_FALSE(QFileInfo::exists(m_folder.file(QStringLiteral("option.ini"))));
    PlayerProcess player(m_folder, {m_first});
    ASSERT_TRUE(player.start());
    ASSERT_TRUE(player.waitForWindow().has_value()) << player.errorOutput().constData();
    ASSERT_TRUE(waitUntil(
        [] { return playerctl({QStringLiteral("status")}) == QLatin1String("Playing"); }));
    QThread::msleep(300);
    EXPECT_TRUE(volume().contains(" 40%")) << volume().constData();
    EXPECT_TRUE(player.terminate());
    EXPECT_TRUE(volume().contains(" 40%")) << volume().constData();
}

} // namespace
