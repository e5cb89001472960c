// The real player driven through the desktop's media controls: playerctl on the session's
// private bus.
#include "platform/textcodec.h"
#include "support/commandmenu.h"
#include "support/desktop.h"
#include "support/mediacontrols.h"
#include "support/mediamaker.h"
#include "support/playerprocess.h"
#include "support/programfolder.h"
#include "support/soundserver.h"
#include "support/testsupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

using namespace zirbel::test;

namespace {

double seconds(const QString &text)
{
    return text.toDouble();
}

// Each test gets a fresh program folder and a fresh temporary media folder, both set up before the
// player starts.
class MprisEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // The options are written with CR LF line ends; bar2 is set to 65535, the largest 16-bit
        // value.
        ASSERT_TRUE(m_folder.writeOptions("[volume]\r\nbar2=65535\r\n"));
        ASSERT_TRUE(m_media.isValid());
    }

    ProgramFolder m_folder;
    // The songs and lists each test makes live here and are removed with the fixture.
    QTemporaryDir m_media;
};

TEST_F(MprisEndToEnd, PlayerctlDrivesThePlayerAndSeesWhatTheWindowDoes)
{
    // The first song's title is in its tag; the second has none and goes by its file name.
    const QString tagged = m_media.filePath(QStringLiteral("01 晴天.mp3"));
    // Makes a 30 s, 440 Hz tone whose ID3v2.3 tags carry the title and artist that the desktop
    // should see.
    ASSERT_TRUE(runTool(QStringLiteral("ffmpeg"),
                        {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                         QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("sine=frequency=440:duration=30"),
                         QStringLiteral("-metadata"), QStringLiteral("title=晴天"),
                         QStringLiteral("-metadata"), QStringLiteral("artist=周杰伦"),
                         QStringLiteral("-id3v2_version"), QStringLiteral("3"), tagged}));
    // Has no tags, so its title must come from the file name without ".mp3", which is "第二首".
    const QString plain = m_media.filePath(QStringLiteral("第二首.mp3"));
    ASSERT_TRUE(makeTone(plain, 30, 660));
    const QString list = m_media.filePath(QStringLiteral("two.m3u"));
    // The list is in the ANSI encoding with CR LF between the two paths and no line end after the
    // last.
    ASSERT_TRUE(writeFile(list, zirbel::platform::toAnsi(tagged + QStringLiteral("\r\n") + plain)));

    PlayerProcess player(m_folder, {list});
    ASSERT_TRUE(player.start());
    const auto window = player.waitForWindow();
    ASSERT_TRUE(window.has_value()) << player.errorOutput().constData();
    // Polls until the desktop reports Playing; on failure it prints the last status and the
    // player's error output.
    ASSERT_TRUE(waitUntil([] {
        return playerctl({QStringLiteral("status")}) == QLatin1String("Playing");
    })) << playerctl({QStringLiteral("status")})
        << player.errorOutput().constData();

    EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}),
              QStringLiteral("晴天"));
    EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:artist")}),
              QStringLiteral("周杰伦"));
    // mpris:length is in microseconds: 30 s is 30,000,000, and within 100,000 allows 0.1 s either
    // way.
    EXPECT_NEAR(
        playerctl({QStringLiteral("metadata"), QStringLiteral("mpris:length")}).toLongLong(),
        30000000, 100000);
    // A valid URI: the space and the Chinese name percent-encoded (the temporary folder's
    // path holds only characters a URI keeps as they are).
    ASSERT_EQ(QUrl::toPercentEncoding(m_media.path(), "/"), m_media.path().toUtf8());
    // In the URL the space becomes %20, and each of the two Chinese characters becomes its three
    // UTF-8 bytes, each percent-encoded.
    EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:url")}),
              QStringLiteral("file://") + m_media.path() +
                  QStringLiteral("/01%20%E6%99%B4%E5%A4%A9.mp3"));

    // Pause and play as the pause and play commands do: the sound stream corks and resumes.
    playerctl({QStringLiteral("play-pause")});
    // Pausing from the desktop must cork the player's stream on the sound server, the same as the
    // window's pause.
    EXPECT_TRUE(waitForCorked(player.pid()));
    EXPECT_EQ(playerctl({QStringLiteral("status")}), QStringLiteral("Paused"));
    // A position set while paused is read back exactly.
    playerctl({QStringLiteral("position"), QStringLiteral("7")});
    // Exact equality holds only because a paused position does not move after the jump.
    EXPECT_DOUBLE_EQ(seconds(playerctl({QStringLiteral("position")})), 7.0);
    playerctl({QStringLiteral("play-pause")});
    EXPECT_TRUE(waitForPlaying(player.pid()));
    // After 600 ms of playing from 7 s the position should be about 7.6; the bounds of 7.3 and
    // 10.0 allow for a slow start.
    QThread::msleep(600);
    const double running = seconds(playerctl({QStringLiteral("position")}));
    EXPECT_GT(running, 7.3);
    EXPECT_LT(running, 10.0);

    // Next and previous change the track, and the window's title follows.
    playerctl({QStringLiteral("next")});
    // The untagged second song is known by its file name, so its title changes to the file's name.
    EXPECT_TRUE(waitUntil([] {
        return playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}) ==
               QStringLiteral("第二首");
    }));
    // The window's own title must follow the desktop's next, not only the MPRIS metadata.
    EXPECT_TRUE(waitUntil([&] { return windowName(*window).startsWith(QStringLiteral("第二首")); }))
        << windowName(*window);
    playerctl({QStringLiteral("previous")});
    // Previous from the second entry goes back to the tagged first one.
    EXPECT_TRUE(waitUntil([] {
        return playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}) ==
               QStringLiteral("晴天");
    }));

    // A pause pressed in the window is the desktop's pause too.
    ASSERT_TRUE(typeKey(*window, QStringLiteral("space")));
    // A space typed into the window pauses, and the desktop sees it as Paused.
    EXPECT_TRUE(
        waitUntil([] { return playerctl({QStringLiteral("status")}) == QLatin1String("Paused"); }));

    // An arrow key's jump reaches a follower as Seeked: paused, only jumps move the position.
    playerctl({QStringLiteral("position"), QStringLiteral("3")});
    // Runs playerctl with --follow, which keeps printing the position as it changes.
    QProcess follow;
    follow.start(QStringLiteral("playerctl"),
                 {QStringLiteral("--player=zirbel"), QStringLiteral("--follow"),
                  QStringLiteral("position")});
    ASSERT_TRUE(follow.waitForStarted(5000));
    // Output is gathered across polls, so a line that arrives in two reads still matches.
    QByteArray followed;
    // Each poll waits up to 100 ms for output, then checks everything read so far for the line.
    const auto seen = [&](const QByteArray &line) {
        return waitUntil([&] {
            follow.waitForReadyRead(100);
            followed += follow.readAllStandardOutput();
            return followed.contains(line);
        });
    };
    // playerctl prints positions with six decimals, so the 3 s set above reads "3.000000".
    EXPECT_TRUE(seen("3.000000\n")) << followed.constData();
    // Right jumps by 2 % of the 30 s song, which is 0.6 s, so the position goes from 3 to 3.6
    // while paused.
    ASSERT_TRUE(typeKey(*window, QStringLiteral("Right"))); // 2 % of 30 s
    EXPECT_TRUE(seen("3.600000\n")) << followed.constData();
    // The follower never exits by itself, so it is killed and reaped before the test goes on.
    follow.kill();
    follow.waitForFinished(5000);

    // A file opened from the desktop replaces the list and plays, as a hand-off does; what is
    // no local file is refused and changes nothing.
    const QString third = m_media.filePath(QStringLiteral("第三 #3.mp3"));
    // The name holds a space and a '#', which a file URL must escape.
    ASSERT_TRUE(makeTone(third, 20, 880));
    EXPECT_FALSE(openUri(QStringLiteral("http://example.com/x.mp3")))
        << "the player answers the open of a web address with an error";
    // Here the wait is expected to time out: for 2 s the title must stay the first song's.
    EXPECT_FALSE(waitUntil(
        [] {
            return playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}) !=
                   QStringLiteral("晴天");
        },
        2000))
        << "the refused open changed the track";
    // FullyEncoded writes the '#' as %23, so it stays part of the path and is not read as a
    // fragment.
    EXPECT_TRUE(openUri(QUrl::fromLocalFile(third).toString(QUrl::FullyEncoded)));
    // The title is the file name without ".mp3", with the '#' kept as it stands.
    EXPECT_TRUE(waitUntil([] {
        return playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}) ==
               QStringLiteral("第三 #3");
    }));
    EXPECT_EQ(playerctl({QStringLiteral("status")}), QStringLiteral("Playing"));
    EXPECT_FALSE(
        playerctl({QStringLiteral("metadata"), QStringLiteral("mpris:trackid")}).isEmpty());
    // Whole tenths of a second: 20 s is 20,000,000 µs, and divided by 100,000 that is 200, so any
    // length from 20.0 s up to just under 20.1 s passes.
    EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("mpris:length")}).toLongLong() /
                  100000,
              200);

    EXPECT_TRUE(player.terminate());
    // The desktop's open replaced the whole list, so the saved list holds only the third song,
    // ending in CR LF.
    EXPECT_EQ(zirbel::platform::fromAnsi(readFile(m_folder.file(QStringLiteral("list.m3u")))),
              third + QStringLiteral("\r\n"));
}

// A FLAC file's own tags (Vorbis comments) name it to the desktop; the window's title stays
// the file's name.
TEST_F(MprisEndToEnd, AFlacFilesVorbisCommentsNameItWhileTheWindowShowsItsFileName)
{
    const QString flac = m_media.filePath(QStringLiteral("07 无题.flac"));
    // A 30 s FLAC whose title, artist and album are stored as Vorbis comments.
    ASSERT_TRUE(makeMedium(flac, 30,
                           {QStringLiteral("-metadata"), QStringLiteral("title=夜 曲"),
                            QStringLiteral("-metadata"), QStringLiteral("artist=歌手 甲"),
                            QStringLiteral("-metadata"), QStringLiteral("album=十一月")}));
    PlayerProcess player(m_folder, {flac});
    ASSERT_TRUE(player.start());
    const auto window = player.waitForWindow();
    ASSERT_TRUE(window.has_value()) << player.errorOutput().constData();
    ASSERT_TRUE(waitUntil([] {
        return playerctl({QStringLiteral("status")}) == QLatin1String("Playing");
    })) << player.errorOutput().constData();

    EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}),
              QStringLiteral("夜 曲"));
    EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:artist")}),
              QStringLiteral("歌手 甲"));
    EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:album")}),
              QStringLiteral("十一月"));
    EXPECT_NEAR(
        playerctl({QStringLiteral("metadata"), QStringLiteral("mpris:length")}).toLongLong(),
        30000000, 100000);
    // The window's title is the file name without ".flac", followed by " * ", and ignores the
    // tags.
    EXPECT_TRUE(waitUntil([&] {
        return windowName(*window).startsWith(QStringLiteral("07 无题 * "));
    })) << windowName(*window);
    EXPECT_TRUE(player.terminate());
}

TEST_F(MprisEndToEnd, TheMetadataCarriesTheLinesOfTheLyricTheWindowShows)
{
    const QString song = m_media.filePath(QStringLiteral("歌.mp3"));
    ASSERT_TRUE(makeTone(song, 20));
    const QString lrc = m_media.filePath(QStringLiteral("歌.lrc"));
    // A UTF-8 lyric with a [ti] header and two timed lines, at 1 s and 3 s.
    ASSERT_TRUE(
        writeFile(lrc, QStringLiteral("[ti:歌]\n[00:01.00]第一行\n[00:03.00]第二行\n").toUtf8()));
    // lyric.rml pairs the song with its lyric as "song|lyric" on a CR LF line, in the ANSI
    // encoding.
    ASSERT_TRUE(writeFile(m_folder.file(QStringLiteral("lyric.rml")),
                          zirbel::platform::toAnsi(song + u'|' + lrc + QStringLiteral("\r\n"))));

    PlayerProcess player(m_folder, {song});
    ASSERT_TRUE(player.start());
    const auto window = player.waitForWindow();
    ASSERT_TRUE(window.has_value()) << player.errorOutput().constData();
    ASSERT_TRUE(waitUntil(
        [] { return playerctl({QStringLiteral("status")}) == QLatin1String("Playing"); }));
    // No lyric window, no lines.
    EXPECT_TRUE(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:asText")}).isEmpty());

    ASSERT_TRUE(chooseCommand(*window, QStringLiteral("showlyric")));
    ASSERT_TRUE(player.waitForWindow(QStringLiteral("lyricWindow")).has_value());
    // Once the lyric window shows, asText holds the two timed lines joined by LF, without the [ti]
    // header.
    EXPECT_TRUE(waitUntil([] {
        return playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:asText")}) ==
               QStringLiteral("第一行\n第二行");
    })) << playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:asText")});
    EXPECT_TRUE(player.terminate());
}

TEST_F(MprisEndToEnd, WithoutASessionBusThePlayerPlaysAndSaysNothing)
{
    const QString song = m_media.filePath(QStringLiteral("a.mp3"));
    ASSERT_TRUE(makeTone(song, 10));
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // The player is pointed at a socket path in the media folder where no bus listens.
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            "unix:path=" + m_media.filePath(QStringLiteral("nobus")).toUtf8());
    PlayerProcess player(m_folder, {song});
    const bool started = player.start();
    // The real address is restored before the check on start, so a failed start cannot leave later
    // tests, and playerctl below, on the bad address.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    ASSERT_TRUE(started);
    ASSERT_TRUE(player.waitForWindow().has_value()) << player.errorOutput().constData();
    EXPECT_TRUE(waitForPlaying(player.pid()));
    // found starts true, so the expectation below passes only if playerctl reports that it found
    // no player.
    bool found = true;
    playerctl({QStringLiteral("status")}, &found);
    EXPECT_FALSE(found) << "no player on the session's bus";
    EXPECT_TRUE(player.terminate());
    const QByteArray said = player.errorOutput();
    // The player must run quietly without a bus, writing nothing about D-Bus to its error output.
    EXPECT_FALSE(said.contains("DBus") || said.contains("D-Bus")) << said.constData();
}

} // namespace
