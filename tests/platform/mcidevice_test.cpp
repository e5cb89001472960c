/*
 * Tests MciDevice by feeding it MCI command strings and checking, per command, the return code,
 * the reply text and the engine calls it causes. FakeEngine stands in for the media engine: it
 * logs each call it receives as a short text and answers queries with fixed values. runExchanges
 * drives a script of Exchange rows against one device and engine, so the rows of one script share
 * the device's state, such as whether Movie is open. The three tests cover an audio session,
 * picture and CD track queries, and refused commands.
 */
#include "platform/mcidevice.h"
#include "platform/mediaengine.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace zirbel::platform;

namespace {

// Records what the device asks of the engine, in a compact text per call.
class FakeEngine : public MediaEngine
{
public:
    // Log of engine calls, one entry per call; runExchanges clears it before every command.
    QStringList calls;
    // Decides what open returns and whether isOpen becomes true afterwards; the refusal test turns
    // it off and then on again.
    bool opens = true;
    // Answer to hasPicture; with it false the scripts expect 274 for "window handle" and "Where"
    // queries, with it true they expect answers.
    bool picture = false;

    // Logs the path first, so a failing open still shows as one engine call, and leaves the engine
    // closed when opens is false.
    bool open(const QString &path) override
    {
        calls << QStringLiteral("open ") + path;
        m_open = opens;
        return opens;
    }
    void close() override
    {
        calls << QStringLiteral("close");
        m_open = false;
    }
    bool isOpen() const override { return m_open; }
    void setVideoWindow(quint64 id) override { calls << QStringLiteral("window %1").arg(id); }
    void setDestination(const std::optional<QRect> &r) override
    {
        calls << (r ? QStringLiteral("destination %1 %2 %3 %4")
                          .arg(r->x())
                          .arg(r->y())
                          .arg(r->width())
                          .arg(r->height())
                    : QStringLiteral("destination whole"));
    }
    void fitWindowToSource() override { calls << QStringLiteral("fit"); }
    bool hasPicture() const override { return picture; }
    // Fixed answers the scripts read back: "Where Movie source" gives "0 0 320 240", "status
    // length" gives "200000" and "status position" gives "61500".
    QSize sourceSize() const override { return {320, 240}; }
    qint64 length() const override { return 200000; }
    qint64 position() const override { return 61500; }
    // A missing end is logged as "end", so "play Movie from 3000" shows as "play 3000 end".
    void play(qint64 from, std::optional<qint64> to) override
    {
        calls << QStringLiteral("play %1 %2")
                     .arg(from)
                     .arg(to ? QString::number(*to) : QStringLiteral("end"));
    }
    void pause() override { calls << QStringLiteral("pause"); }
    void stop() override { calls << QStringLiteral("stop"); }
    void seek(qint64 p) override { calls << QStringLiteral("seek %1").arg(p); }
    // The device passes both channels each time: after "right volume to 0", "left volume to 1000"
    // also logs "volumes 1000 0", keeping the right channel's last value.
    void setVolumes(int l, int r) override
    {
        calls << QStringLiteral("volumes %1 %2").arg(l).arg(r);
    }
    // Only track 5 is known (start 600000, length 180000); any other track gives nullopt, which
    // the device answers with 282.
    std::optional<qint64> trackStart(int track) const override
    {
        return track == 5 ? std::optional<qint64>(600000) : std::nullopt;
    }
    std::optional<qint64> trackLength(int track) const override
    {
        return track == 5 ? std::optional<qint64>(180000) : std::nullopt;
    }

private:
    bool m_open = false;
};

struct Exchange
{
    const char *command;
    int code;
    const char *reply;  // expected reply text, or nullptr when none is expected
    const char *engine; // the engine call it makes, or nullptr when none
};

void runExchanges(MciDevice &device, FakeEngine &engine, std::initializer_list<Exchange> script)
{
    for (const Exchange &e : script) {
        engine.calls.clear();
        // Preset so that a command that leaves the reply alone is told apart from one that writes
        // an empty reply.
        QString reply = QStringLiteral("untouched");
        const QString command = QString::fromUtf8(e.command);
        EXPECT_EQ(device.mciSendString(command, &reply), e.code) << e.command;
        EXPECT_EQ(reply, e.reply ? QString::fromUtf8(e.reply) : QStringLiteral("untouched"))
            << e.command;
        // The call list must match exactly: one expected call, or none, so any extra call fails
        // the row.
        EXPECT_EQ(engine.calls, e.engine ? QStringList{QString::fromUtf8(e.engine)} : QStringList())
            << e.command;
    }
}

// Stop and close before any open answer 263; a second open of Movie while it is open answers 289
// without touching the engine; after the final close, status answers 263 again.
TEST(MciDevice, PlaysAnAudioFileThroughTheCatalogueOfCommands)
{
    FakeEngine engine;
    MciDevice device(engine);
    runExchanges(
        device, engine,
        {
            {"stop Movie", 263, nullptr, nullptr},
            {"close Movie", 263, nullptr, nullptr},
            {"open /music/周 杰/晴 天.mp3 alias Movie", 0, nullptr, "open /music/周 杰/晴 天.mp3"},
            {"open /music/other.mp3 alias Movie", 289, nullptr, nullptr},
            {"window Movie handle 12345", 0, nullptr, "window 12345"},
            {"put Movie destination", 274, nullptr, nullptr},
            {"set Movie time format milliseconds", 0, nullptr, nullptr},
            {"status Movie window handle wait", 274, nullptr, nullptr},
            {"status Movie length", 0, "200000", nullptr},
            {"setaudio Movie right volume to 0", 0, nullptr, "volumes 1000 0"},
            {"setaudio Movie left volume to 1000", 0, nullptr, "volumes 1000 0"},
            {"setaudio Movie volume to 1000", 0, nullptr, "volumes 1000 1000"},
            {"setaudio Movie volume to 1001", 282, nullptr, nullptr},
            {"play Movie from 61500 to 200000", 0, nullptr, "play 61500 200000"},
            {"play Movie from 3000", 0, nullptr, "play 3000 end"},
            {"status Movie position", 0, "61500", nullptr},
            {"pause Movie", 0, nullptr, "pause"},
            {"seek Movie to 0", 0, nullptr, "seek 0"},
            {"Where Movie source", 274, nullptr, nullptr},
            {"stop Movie", 0, nullptr, "stop"},
            {"close Movie", 0, nullptr, "close"},
            {"status Movie position", 263, nullptr, nullptr},
        });
}

// Destination coordinates reach the engine unchanged, negative x included; "track 05" finds track
// 5 despite the leading zero.
TEST(MciDevice, AnswersPictureQueriesForVideoAndCdTracks)
{
    FakeEngine engine;
    engine.picture = true;
    MciDevice device(engine);
    runExchanges(
        device, engine,
        {
            {"open \"/v/clip 1.avi\" alias Movie", 0, nullptr, "open /v/clip 1.avi"},
            {"status Movie window handle wait", 0, "0", nullptr},
            {"Where Movie source", 0, "0 0 320 240", nullptr},
            {"put Movie destination at -3 5 336 253", 0, nullptr, "destination -3 5 336 253"},
            {"put Movie destination", 0, nullptr, "destination whole"},
            {"Put Movie window", 0, nullptr, "fit"},
            {"status Movie position track 05", 0, "600000", nullptr},
            {"status Movie length track 05", 0, "180000", nullptr},
            {"status Movie length track 6", 282, nullptr, nullptr},
        });
}

// A failed open still asks the engine and answers 275, leaving nothing open, so the next status
// answers 263; an alias other than Movie, or none, answers 259; an empty or unknown verb answers
// 261.
TEST(MciDevice, RefusesWhatItDoesNotKnowAndChangesNothing)
{
    FakeEngine engine;
    engine.opens = false;
    MciDevice device(engine);
    runExchanges(
        device, engine,
        {
            {"open /nowhere/missing.mp3 alias Movie", 275, nullptr, "open /nowhere/missing.mp3"},
            {"status Movie window handle wait", 263, nullptr, nullptr},
            {"open /x.mp3 alias Other", 259, nullptr, nullptr},
            {"open /x.mp3", 259, nullptr, nullptr},
            {"", 261, nullptr, nullptr},
            {"eject Movie", 261, nullptr, nullptr},
            {"play Other from 0", 263, nullptr, nullptr},
        });
    // Reopening succeeds, so the rows below test argument checks on an open device: a reversed or
    // negative range and a non-numeric seek answer 282, while unknown words answer 259.
    engine.opens = true;
    runExchanges(device, engine,
                 {
                     {"open /x.mp3 alias Movie", 0, nullptr, "open /x.mp3"},
                     {"play Movie from 5 to 4", 282, nullptr, nullptr},
                     {"play Movie from -5", 282, nullptr, nullptr},
                     {"play Movie sideways", 259, nullptr, nullptr},
                     {"status Movie mood", 259, nullptr, nullptr},
                     {"set Movie time format frames", 259, nullptr, nullptr},
                     {"seek Movie to x", 282, nullptr, nullptr},
                 });
}

} // namespace
