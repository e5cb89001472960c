/*
 * Checks the test harness itself before the player is tested. It makes real media under names with
 * spaces, brackets and CJK characters, and reads them back with ffprobe. It also checks that the
 * session provides its own X display and a PulseAudio null sink as the default.
 */
#include "support/mediamaker.h"
#include "support/testsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zirbel::test;

namespace {

// The duration and stream kinds of a media file, as ffprobe reads them.
QString probe(const QString &path)
{
    // ffprobe prints one value per line, the stream kind before the duration. The caller's checks
    // lean on that order.
    QByteArray out;
    runTool(QStringLiteral("ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
             QStringLiteral("format=duration:stream=codec_type"), QStringLiteral("-of"),
             QStringLiteral("csv=p=0"), path},
            &out);
    // simplified() turns the line breaks into single spaces: "audio\n2.000000\n" becomes "audio
    // 2.000000". The duration is then the last word.
    return QString::fromUtf8(out).simplified();
}

// A 2 s tone must probe as audio lasting about 2 s. The 1 s video must hold both a video and an
// audio stream.
TEST(Harness, MakesRealMediaUnderAwkwardNames)
{
    QTemporaryDir dir;
    const QString tone = dir.filePath(QStringLiteral("晴 天 (live).mp3"));
    const QString video = dir.filePath(QStringLiteral("片 段.mp4"));
    ASSERT_TRUE(makeTone(tone, 2.0));
    ASSERT_TRUE(makeVideo(video, 1.0));

    const QString toneInfo = probe(tone);
    EXPECT_TRUE(toneInfo.startsWith(QStringLiteral("audio"))) << toneInfo.toStdString();
    EXPECT_NEAR(toneInfo.section(QLatin1Char(' '), -1).toDouble(), 2.0, 0.1);
    const QString videoInfo = probe(video);
    EXPECT_TRUE(videoInfo.contains(QStringLiteral("video"))) << videoInfo.toStdString();
    EXPECT_TRUE(videoInfo.contains(QStringLiteral("audio"))) << videoInfo.toStdString();
}

// The display must answer xdpyinfo. The default sink must be zirbel_null, and the sound server
// must be reached through a unix socket.
TEST(Harness, TheSessionHasItsOwnDisplayAndNullSink)
{
    EXPECT_FALSE(qEnvironmentVariable("DISPLAY").isEmpty());
    EXPECT_TRUE(runTool(QStringLiteral("xdpyinfo"), {}, nullptr));
    QByteArray sinks;
    ASSERT_TRUE(runTool(QStringLiteral("pactl"), {QStringLiteral("get-default-sink")}, &sinks));
    EXPECT_EQ(sinks.trimmed(), QByteArray("zirbel_null"));
    EXPECT_TRUE(qEnvironmentVariable("PULSE_SERVER").startsWith(QStringLiteral("unix:")));
}

} // namespace
