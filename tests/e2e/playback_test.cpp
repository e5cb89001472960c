// The real player started with media on its command line, playing through libmpv into the
// private sound server and drawing into the private display.
#include "platform/inifile.h"
#include "platform/textcodec.h"
#include "support/desktop.h"
#include "support/mediamaker.h"
#include "support/playerprocess.h"
#include "support/programfolder.h"
#include "support/soundserver.h"
#include "support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace zirbel::test;
using zirbel::platform::ReadIni;

namespace {

// Full volume, so that what plays is heard on the null sink's monitor.
const QByteArray kLoud = "[volume]\r\nbar2=65535\r\n";

class PlaybackEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_folder.writeOptions(kLoud));
        ASSERT_TRUE(m_media.isValid());
    }

    QString media(const QString &name) const { return m_media.filePath(name); }

    // Waits until the player's stream plays (present and not corked).
    static bool waitForPlaying(qint64 pid, int timeoutMs = 8000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            const QList<SinkInput> mine = sinkInputsOf(pid);
            if (!mine.isEmpty() && !mine.first().corked)
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    QString saved(const char *section, const char *key) const
    {
        return ReadIni(m_folder.file(QStringLiteral("option.ini")), QLatin1String(section),
                       QLatin1String(key));
    }

    ProgramFolder m_folder;
    QTemporaryDir m_media;
};

TEST_F(PlaybackEndToEnd, PlaysAnMp3WhosePathHasSpacesAndChineseCharacters)
{
    ASSERT_TRUE(QDir().mkpath(media(QStringLiteral("周 杰 伦"))));
    const QString song = media(QStringLiteral("周 杰 伦/晴 天 (live).mp3"));
    ASSERT_TRUE(makeTone(song, 20));

    PlayerProcess player(m_folder, {song});
    ASSERT_TRUE(player.start());
    ASSERT_TRUE(player.waitForWindow().has_value()) << player.errorOutput().constData();
    ASSERT_TRUE(waitForPlaying(player.pid())) << player.errorOutput().constData();
    EXPECT_GT(sinkLoudness(1000), 1000.0) << "the tone reaches the sound server";
    QThread::msleep(1000);
    ASSERT_TRUE(player.terminate());

    // The position had advanced when the player was closed, and the list holds the song.
    EXPECT_GE(saved("history", "time").toInt(), 1500);
    EXPECT_NEAR(saved("history", "max").toInt(), 20000, 100);
    EXPECT_EQ(zirbel::platform::fromAnsi(readFile(m_folder.file(QStringLiteral("list.m3u")))),
              song + QStringLiteral("\r\n"));
}

TEST_F(PlaybackEndToEnd, ShowsAVideoInsideTheVideoWindowAndPlaysItsSound)
{
    const QString clip = media(QStringLiteral("clip one.mp4"));
    ASSERT_TRUE(makeVideo(clip, 20));

    PlayerProcess player(m_folder, {clip});
    ASSERT_TRUE(player.start());
    const auto video = player.waitForWindow(QStringLiteral("Form2"));
    ASSERT_TRUE(video.has_value()) << player.errorOutput().constData();
    ASSERT_TRUE(waitForPlaying(player.pid()));
    QThread::msleep(1000);

    QByteArray geometry;
    ASSERT_TRUE(runTool(QStringLiteral("xdotool"),
                        {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), *video},
                        &geometry));
    int x = 0, y = 0, width = 0, height = 0;
    for (const QByteArray &line : geometry.split('\n')) {
        const QList<QByteArray> kv = line.split('=');
        if (kv.size() != 2)
            continue;
        const int v = kv[1].toInt();
        if (kv[0] == "X")
            x = v;
        else if (kv[0] == "Y")
            y = v;
        else if (kv[0] == "WIDTH")
            width = v;
        else if (kv[0] == "HEIGHT")
            height = v;
    }
    ASSERT_GT(width, 100);
    ASSERT_GT(height, 100);

    QTemporaryDir shots;
    const QString shot = shots.filePath(QStringLiteral("screen.png"));
    ASSERT_TRUE(screenshot(shot));
    const QImage image(shot);
    // The test picture's colour bars fill the window: count bright pixels inside it.
    int bright = 0;
    int total = 0;
    for (int py = y + 5; py < y + height - 5; py += 7) {
        for (int px = x + 5; px < x + width - 5; px += 7) {
            ++total;
            if (QColor(image.pixel(px, py)).value() > 100)
                ++bright;
        }
    }
    EXPECT_GT(bright, total / 3) << bright << " of " << total;
    EXPECT_TRUE(player.terminate());
}

TEST_F(PlaybackEndToEnd, PlaysAMidiFileWrittenByTheTestWithPauseAndSeek)
{
    const QString song = media(QStringLiteral("小 曲.mid"));
    ASSERT_TRUE(makeMidi(song, 20000));

    PlayerProcess player(m_folder, {song});
    ASSERT_TRUE(player.start());
    const auto window = player.waitForWindow();
    ASSERT_TRUE(window.has_value()) << player.errorOutput().constData();
    ASSERT_TRUE(waitForPlaying(player.pid())) << player.errorOutput().constData();
    EXPECT_GT(sinkLoudness(1000), 30.0) << "the notes reach the sound server";

    // Paused, the stream corks; ten steps forward (2 % of 20 s each) move the position 4 s on,
    // and Play goes on from there.
    ASSERT_TRUE(typeKey(*window, QStringLiteral("space")));
    EXPECT_TRUE(waitUntil([&] {
        const QList<SinkInput> mine = sinkInputsOf(player.pid());
        return !mine.isEmpty() && mine.first().corked;
    }));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(typeKey(*window, QStringLiteral("Right")));
    ASSERT_TRUE(typeKey(*window, QStringLiteral("space")));
    ASSERT_TRUE(waitForPlaying(player.pid()));
    QThread::msleep(1000);
    ASSERT_TRUE(player.terminate());

    EXPECT_EQ(saved("history", "max").toInt(), 20000) << "the length of the song";
    const int time = saved("history", "time").toInt();
    EXPECT_GE(time, 5000) << "the jump and the playing after it";
    EXPECT_LT(time, 9000);
}

TEST_F(PlaybackEndToEnd, AMissingStartFileLeavesThePlayerEmptyAndRunning)
{
    PlayerProcess player(m_folder, {media(QStringLiteral("nowhere.mp3"))});
    ASSERT_TRUE(player.start());
    ASSERT_TRUE(player.waitForWindow().has_value()) << player.errorOutput().constData();
    QThread::msleep(1500);
    EXPECT_TRUE(sinkInputsOf(player.pid()).isEmpty());
    ASSERT_TRUE(player.terminate());
    EXPECT_EQ(readFile(m_folder.file(QStringLiteral("list.m3u"))), QByteArray());
}

TEST_F(PlaybackEndToEnd, PlaysTheFirstEntryOfAListGivenOnTheCommandLine)
{
    const QString first = media(QStringLiteral("一.mp3"));
    const QString second = media(QStringLiteral("二.mp3"));
    ASSERT_TRUE(makeTone(first, 20, 440));
    ASSERT_TRUE(makeTone(second, 20, 880));
    const QString list = media(QStringLiteral("列 表.m3u"));
    ASSERT_TRUE(writeFile(list, zirbel::platform::toAnsi(first + QStringLiteral("\r\n") + second +
                                                         QStringLiteral("\r\n"))));
    // A saved position of another list is not restored over a start file.
    ASSERT_TRUE(m_folder.writeOptions(kLoud + "[check]\r\nCheck5=1\r\n"
                                              "[history]\r\nlistnow=1\r\ntime=5000\r\n"));

    PlayerProcess player(m_folder, {list});
    ASSERT_TRUE(player.start());
    ASSERT_TRUE(player.waitForWindow().has_value()) << player.errorOutput().constData();
    ASSERT_TRUE(waitForPlaying(player.pid()));
    QThread::msleep(1500);
    ASSERT_TRUE(player.terminate());
    EXPECT_EQ(saved("history", "listnow"), QStringLiteral("0"));
    const int time = saved("history", "time").toInt();
    EXPECT_GE(time, 1000);
    EXPECT_LT(time, 5000);
}

} // namespace
