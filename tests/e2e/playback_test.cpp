// The real player started with media on its command line, playing through libmpv into the
// private sound server and drawing into the private display.
#include "platform/inifile.h"
#include "platform/textcodec.h"
#include "support/desktop.h"
#include "support/mediacontrols.h"
#include "support/mediamaker.h"
#include "support/playerprocess.h"
#include "support/programfolder.h"
#include "support/screen.h"
#include "support/soundserver.h"
#include "support/testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>

using namespace zirbel::test;
using zirbel::platform::readIni;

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

    QString saved(const char *section, const char *key) const
    {
        return readIni(m_folder.file(QStringLiteral("option.ini")), QLatin1String(section),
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
    // The position saved at the exit is the position slider's, which the 500 ms timer moves:
    // the player is closed a second and a half after the position it must at least show.
    ASSERT_TRUE(waitUntil([] { return reportedPosition() >= 3.0; }, 20000));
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
    const auto video = player.waitForWindow(QStringLiteral("videoWindow"));
    ASSERT_TRUE(video.has_value()) << player.errorOutput().constData();
    ASSERT_TRUE(waitForPlaying(player.pid()));
    const QRect place = windowGeometry(*video);
    ASSERT_GT(place.width(), 100);
    ASSERT_GT(place.height(), 100);
    // The test picture's colour bars fill the window.
    EXPECT_TRUE(waitUntil([&] {
        return brightShare(screenImage(), place.adjusted(5, 5, -5, -5)) > 0.5;
    })) << brightShare(screenImage(), place.adjusted(5, 5, -5, -5));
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

    // Paused, the stream corks and only jumps move the position: ten steps forward (2 % of
    // 20 s each) move it 4 s on, and Play goes on from there.
    ASSERT_TRUE(typeKey(*window, QStringLiteral("space")));
    ASSERT_TRUE(waitForCorked(player.pid()));
    const double paused = reportedPosition();
    ASSERT_GE(paused, 0);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(typeKey(*window, QStringLiteral("Right")));
    EXPECT_TRUE(waitUntil([&] { return std::abs(reportedPosition() - (paused + 4)) < 0.05; }))
        << reportedPosition() << " after " << paused;
    ASSERT_TRUE(typeKey(*window, QStringLiteral("space")));
    ASSERT_TRUE(waitForPlaying(player.pid()));
    EXPECT_TRUE(waitUntil([&] { return reportedPosition() > paused + 6; }, 15000))
        << reportedPosition();
    ASSERT_TRUE(player.terminate());

    EXPECT_EQ(saved("history", "max").toInt(), 20000) << "the length of the song";
    // The saved position (the slider's, a timer tick behind) shows the jump and the playing
    // after it.
    EXPECT_GT(saved("history", "time").toInt(), int((paused + 4.5) * 1000));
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
    EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}),
              QStringLiteral("一"));
    const double start = reportedPosition();
    ASSERT_GE(start, 0);
    EXPECT_LT(start, 4.5) << "played from its start, not from the saved 5 s";
    ASSERT_TRUE(waitUntil([] { return reportedPosition() >= 2.5; }, 20000));
    ASSERT_TRUE(player.terminate());
    EXPECT_EQ(saved("history", "listnow"), QStringLiteral("0"));
    EXPECT_GE(saved("history", "time").toInt(), 1000);
}

} // namespace
