#include "platform/mcidevice.h"
#include "platform/mediatypes.h"
#include "platform/midisynth.h"
#include "platform/mpvengine.h"
#include "platform/synthesizer.h"

#include "support/application.h"
#include "support/headlesssession.h"
#include "support/mediamaker.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

using namespace zirbel;
using namespace zirbel::platform;

namespace {

// Runs the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    return true;
}

void spin(int ms)
{
    waitFor([] { return false; }, ms);
}

// The sink inputs of the private sound server that belong to the player.
QString playerStreams()
{
    QByteArray out;
    test::runTool(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")},
                  &out);
    QStringList ours;
    for (const QString &block : QString::fromUtf8(out).split(QStringLiteral("Sink Input #"))) {
        if (block.contains(QStringLiteral("application.name = \"Zirbel\"")))
            ours << block;
    }
    return ours.join(QLatin1Char('\n'));
}

// The volume of each channel of the player's first stream on the server, in percent.
QList<int> streamVolumes()
{
    static const QRegularExpression line(QStringLiteral("Volume: ([^\\n]*)"));
    static const QRegularExpression channel(QStringLiteral("[a-z-]+: \\d+ / +(\\d+)%"));
    QList<int> volumes;
    const QRegularExpressionMatch found = line.match(playerStreams());
    for (const QRegularExpressionMatch &match : channel.globalMatch(found.captured(1)))
        volumes << match.captured(1).toInt();
    return volumes;
}

bool streamCorked(bool corked)
{
    const QString streams = playerStreams();
    return streams.contains(corked ? QStringLiteral("Corked: yes") : QStringLiteral("Corked: no"));
}

// The loudness (RMS of 16-bit samples) of each channel of what the null sink plays, over half a
// second.
std::pair<double, double> channelLevels()
{
    QProcess parec;
    parec.start(QStringLiteral("parec"),
                {QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                 QStringLiteral("--channels=2"), QStringLiteral("--rate=44100"),
                 QStringLiteral("--device=zirbel_null.monitor")});
    constexpr qsizetype kBytes = 44100 * 4 / 2;
    QByteArray data;
    QElapsedTimer clock;
    clock.start();
    while (data.size() < kBytes && clock.elapsed() < 5000) {
        parec.waitForReadyRead(100);
        data += parec.readAllStandardOutput();
    }
    parec.kill();
    parec.waitForFinished();
    double sums[2] = {0, 0};
    const qsizetype frames = data.size() / 4;
    const auto *samples = reinterpret_cast<const qint16 *>(data.constData());
    for (qsizetype i = 0; i < frames; ++i) {
        sums[0] += double(samples[2 * i]) * samples[2 * i];
        sums[1] += double(samples[2 * i + 1]) * samples[2 * i + 1];
    }
    if (frames == 0)
        return {-1, -1};
    return {std::sqrt(sums[0] / double(frames)), std::sqrt(sums[1] / double(frames))};
}

class MpvEngineTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        zirbel::test::ensureApplication<QApplication>();
        std::setlocale(LC_NUMERIC, "C"); // libmpv requires it

        s_media = new QTemporaryDir;
        const QString folder = s_media->filePath(QStringLiteral("晴 天 (live)"));
        QDir().mkpath(folder);
        s_tone = folder + QStringLiteral("/a 测试 tone.mp3");
        s_video = s_media->filePath(QStringLiteral("片 段.mp4"));
        s_text = s_media->filePath(QStringLiteral("notes.mp3"));
        s_folder = folder;
        ASSERT_TRUE(test::makeTone(s_tone, 10.0));
        ASSERT_TRUE(test::makeVideo(s_video, 4.0));
        ASSERT_TRUE(test::writeFile(s_text, "not a medium at all\n"));
    }

    static void TearDownTestSuite()
    {
        test::removeContents(s_media->path());
        delete s_media;
        s_media = nullptr;
    }

    // The player's open command for a path, as it stands.
    int openMovie(const QString &path)
    {
        return m_device.mciSendString(QStringLiteral("open ") + path +
                                      QStringLiteral(" alias Movie"));
    }

    // Sends a command that must succeed and returns its reply.
    QString send(const QString &command)
    {
        QString reply;
        const int code = m_device.mciSendString(command, &reply);
        EXPECT_EQ(code, mci::Done) << command.toStdString();
        return reply;
    }

    qint64 position() { return send(QStringLiteral("status Movie position")).toLongLong(); }

    static QTemporaryDir *s_media;
    static QString s_tone;
    static QString s_video;
    static QString s_text;
    static QString s_folder;

    MpvEngine m_engine;
    MciDevice m_device{m_engine};
};

QTemporaryDir *MpvEngineTest::s_media = nullptr;
QString MpvEngineTest::s_tone;
QString MpvEngineTest::s_video;
QString MpvEngineTest::s_text;
QString MpvEngineTest::s_folder;

// The length of a medium as ffprobe reads it, in ms.
qint64 probedLength(const QString &path)
{
    QByteArray out;
    test::runTool(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                   QStringLiteral("format=duration"), QStringLiteral("-of"),
                   QStringLiteral("csv=p=0"), path},
                  &out);
    return std::llround(out.trimmed().toDouble() * 1000);
}

TEST_F(MpvEngineTest, AnMp3UnderSpacesAndChineseOpensPausedAtZeroWithItsLength)
{
    // How long the open takes is measured by the engine benchmark, not asserted here.
    ASSERT_EQ(openMovie(s_tone), mci::Done);

    EXPECT_NEAR(send(QStringLiteral("status Movie length")).toLongLong(), probedLength(s_tone), 5);
    EXPECT_EQ(position(), 0);
    // Audio only: the window-handle query tells the player there is no picture.
    EXPECT_EQ(m_device.mciSendString(QStringLiteral("status Movie window handle wait")),
              mci::UnsupportedFunction);
    EXPECT_FALSE(m_engine.hasPicture());
    spin(300);
    EXPECT_EQ(position(), 0) << "a new medium stands paused";
}

TEST_F(MpvEngineTest, CoverArtIsNoPicture)
{
    const QString path = s_media->filePath(QStringLiteral("with cover.mp3"));
    // An MP3 whose ID3 tag carries a picture, which demuxes as a video track.
    QStringList arguments = QStringLiteral("-loglevel error -y -f lavfi -i "
                                           "sine=frequency=440:duration=2 -f lavfi -i "
                                           "color=c=red:s=64x64:d=1 -map 0:a -map 1:v -frames:v 1 "
                                           "-c:v mjpeg -disposition:v attached_pic")
                                .split(QLatin1Char(' '));
    ASSERT_TRUE(test::runTool(QStringLiteral("ffmpeg"), arguments << path));
    ASSERT_EQ(openMovie(path), mci::Done);
    EXPECT_FALSE(m_engine.hasPicture());
    EXPECT_EQ(m_device.mciSendString(QStringLiteral("status Movie window handle wait")),
              mci::UnsupportedFunction);
    EXPECT_NEAR(m_engine.length(), 2000, 60);
}

// The types the player takes beyond the old ones, each in a file ffmpeg wrote as such files
// come (an .m4a both AAC and ALAC): the engine opens it with its length, tells audio from
// video and plays it. A type ffmpeg cannot write fails here: the table keeps only what is
// shown to play.
TEST_F(MpvEngineTest, EveryNewerMediaTypeOpensWithItsLengthAndPlays)
{
    struct Case
    {
        QString path;
        bool video;
        QStringList extra;
    };
    std::vector<Case> cases;
    const QList<platform::MediaType> &types = platform::mediaTypes();
    for (qsizetype i = 28; i < types.size(); ++i) {
        const QString extension = QString(types[i].extension);
        if (types[i].associable && types[i].kind != platform::MediaKind::List) {
            cases.push_back({s_media->filePath(QStringLiteral("新 %1.%1").arg(extension)),
                             types[i].kind == platform::MediaKind::Video,
                             {}});
        }
    }
    cases.push_back({s_media->filePath(QStringLiteral("无损 alac.m4a")),
                     false,
                     {QStringLiteral("-c:a"), QStringLiteral("alac")}});
    ASSERT_GE(cases.size(), 29u);

    for (const Case &c : cases) {
        ASSERT_TRUE(test::makeMedium(c.path, 1.0, c.extra)) << c.path;
        ASSERT_EQ(openMovie(c.path), mci::Done) << c.path;
        EXPECT_NEAR(send(QStringLiteral("status Movie length")).toLongLong(), 1000, 150) << c.path;
        EXPECT_EQ(m_engine.hasPicture(), c.video) << c.path;
        send(QStringLiteral("play Movie from 0 to 1000"));
        EXPECT_TRUE(waitFor([&] { return position() >= 300; })) << c.path;
        send(QStringLiteral("close Movie"));
    }
}

TEST_F(MpvEngineTest, PlayIsHeardPauseCorksAndHoldsThePosition)
{
    ASSERT_EQ(openMovie(s_tone), mci::Done);
    const QString length = send(QStringLiteral("status Movie length"));
    send(QStringLiteral("play Movie from 0 to ") + length);

    ASSERT_TRUE(waitFor([] { return streamCorked(false); })) << playerStreams().toStdString();
    // The position runs on as mpv reports it.
    const qint64 first = position();
    EXPECT_TRUE(waitFor([&] { return position() > first + 300; })) << first;

    send(QStringLiteral("pause Movie"));
    EXPECT_TRUE(waitFor([] { return streamCorked(true); })) << playerStreams().toStdString();
    const qint64 paused = position();
    spin(400);
    EXPECT_EQ(position(), paused);

    // Playing on from the paused position, without an end.
    send(QStringLiteral("play Movie from ") + QString::number(paused));
    EXPECT_TRUE(waitFor([&] { return position() > paused + 200; }));
}

TEST_F(MpvEngineTest, ARangePlaysThroughAndStopsAtItsEnd)
{
    ASSERT_EQ(openMovie(s_tone), mci::Done);
    send(QStringLiteral("play Movie from 1000 to 2000"));
    // Played through, not jumped over: positions inside the range are reported on the way.
    std::vector<qint64> seen;
    ASSERT_TRUE(waitFor(
        [&] {
            seen.push_back(position());
            return seen.back() >= 2000;
        },
        4000));
    EXPECT_TRUE(
        std::any_of(seen.begin(), seen.end(), [](qint64 p) { return p > 1300 && p < 1700; }))
        << "from " << seen.front() << " to " << seen.back();
    EXPECT_GE(seen.front(), 1000);
    EXPECT_EQ(position(), 2000);
    spin(700);
    EXPECT_EQ(position(), 2000) << "it stays at the end of the range";
    EXPECT_TRUE(m_engine.isOpen());

    // A range that reaches the end of the medium leaves it open at its length.
    const qint64 length = m_engine.length();
    send(QStringLiteral("play Movie from ") + QString::number(length - 600));
    ASSERT_TRUE(waitFor([&] { return position() >= length; }, 4000));
    spin(500);
    EXPECT_EQ(position(), length);
    // And the next play starts again from where it is told.
    send(QStringLiteral("play Movie from 3000"));
    EXPECT_TRUE(waitFor([&] {
        const qint64 p = position();
        return p > 3100 && p < 5000;
    }));
}

TEST_F(MpvEngineTest, SeekWhilePausedReportsTheTargetAndPlaysOnFromIt)
{
    ASSERT_EQ(openMovie(s_tone), mci::Done);
    send(QStringLiteral("play Movie from 0"));
    spin(300);
    send(QStringLiteral("stop Movie"));
    send(QStringLiteral("seek Movie to 5000"));
    EXPECT_EQ(position(), 5000);
    spin(400);
    EXPECT_EQ(position(), 5000);
    EXPECT_TRUE(waitFor([] { return streamCorked(true) || playerStreams().isEmpty(); }));

    send(QStringLiteral("play Movie from 5000"));
    EXPECT_TRUE(waitFor([&] { return position() > 5200; }));
    EXPECT_LT(position(), 6500);
}

// A MIDI file, synthesized, plays like any audio medium: the same sound stream, length, range,
// pause, seek and balance.
TEST_F(MpvEngineTest, AMidiFilePlaysLikeAnyAudioMedium)
{
    MidiSynthesizer synth;
    m_engine.setSynthesizer(&synth);
    const QString song = s_media->filePath(QStringLiteral("曲 子.mid"));
    ASSERT_TRUE(test::makeMidi(song, 6000));
    ASSERT_EQ(openMovie(song), mci::Done);
    EXPECT_EQ(send(QStringLiteral("status Movie length")), QStringLiteral("6000"));
    EXPECT_EQ(m_device.mciSendString(QStringLiteral("status Movie window handle wait")),
              mci::UnsupportedFunction);

    send(QStringLiteral("play Movie from 0 to 6000"));
    ASSERT_TRUE(waitFor([] { return streamCorked(false); })) << playerStreams().toStdString();
    EXPECT_TRUE(waitFor([&] { return position() > 600; }));
    const auto [left, right] = channelLevels();
    EXPECT_GT(left, 30) << "the notes are heard";
    EXPECT_GT(right, 30);

    send(QStringLiteral("setaudio Movie left volume to 0"));
    EXPECT_TRUE(waitFor([] {
        const auto levels = channelLevels();
        return levels.first < 3 && levels.second > 30;
    }));

    send(QStringLiteral("pause Movie"));
    EXPECT_TRUE(waitFor([] { return streamCorked(true); }));
    send(QStringLiteral("seek Movie to 4000"));
    EXPECT_EQ(position(), 4000);
    send(QStringLiteral("play Movie from 4000"));
    EXPECT_TRUE(waitFor([&] { return position() > 4200; }));
    ASSERT_TRUE(waitFor([&] { return position() >= 6000; }, 4000));
    EXPECT_TRUE(m_engine.isOpen()) << "it stays open at its end";

    // A file named as MIDI that is none fails like any unplayable file.
    const QString fake = s_media->filePath(QStringLiteral("fake.mid"));
    ASSERT_TRUE(test::writeFile(fake, "not a song\n"));
    send(QStringLiteral("close Movie"));
    EXPECT_NE(openMovie(fake), mci::Done);
    EXPECT_FALSE(m_engine.isOpen());
}

TEST_F(MpvEngineTest, WithoutASoundfontAMidiFileFailsAndTheEngineSaysWhatIsMissing)
{
    MidiSynthesizer synth({s_media->filePath(QStringLiteral("none.sf2"))});
    m_engine.setSynthesizer(&synth);
    QStringList said;
    QObject::connect(&m_engine, &MpvEngine::synthesizerFailed,
                     [&said](const QString &message) { said << message; });
    const QString song = s_media->filePath(QStringLiteral("no font.mid"));
    ASSERT_TRUE(test::makeMidi(song, 1000));
    EXPECT_NE(openMovie(song), mci::Done);
    EXPECT_FALSE(m_engine.isOpen());
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.first().contains(QStringLiteral("timgm6mb-soundfont"))) << said.first();

    // A file that is no MIDI file says nothing: the file is at fault, not the system.
    const QString fake = s_media->filePath(QStringLiteral("fake too.mid"));
    ASSERT_TRUE(test::writeFile(fake, "not a song\n"));
    EXPECT_NE(openMovie(fake), mci::Done);
    EXPECT_EQ(said.size(), 1);
}

TEST_F(MpvEngineTest, WhatIsNoPlayableFileFailsTheOpenQuickly)
{
    const QString missing = s_media->filePath(QStringLiteral("不在 here.mp3"));
    const QString cdTrack = QStringLiteral("/media/cdrom/Track05.cda");
    const bool noDrive = !QFileInfo::exists(QStringLiteral("/dev/cdrom")) &&
                         !QFileInfo::exists(QStringLiteral("/dev/sr0"));
    using Failure = MpvEngine::OpenFailure;
    struct Case
    {
        const char *what;
        QString path;
        int code;
        Failure failure;
    };
    // mpv would wait forever for a writer of a FIFO, and expand a folder or a playlist file into
    // a playlist of its own.
    const QString fifo = s_media->filePath(QStringLiteral("管道.mp3"));
    ASSERT_TRUE(test::runTool(QStringLiteral("mkfifo"), {fifo}));
    const QString list = s_media->filePath(QStringLiteral("list.m3u"));
    ASSERT_TRUE(test::writeFile(list, s_tone.toUtf8() + "\n"));
    std::vector<Case> cases = {
        {"missing file", missing, mci::FileNotFound, Failure::NoSuchFile},
        {"text file with a media name", s_text, 296, Failure::Undecodable},
        {"folder", s_folder, 296, Failure::NotAFile},
        {"FIFO", fifo, 296, Failure::NotAFile},
        {"playlist file", list, 296, Failure::Undecodable},
    };
    if (noDrive) {
        cases.push_back(
            {"audio CD track without a drive", cdTrack, mci::FileNotFound, Failure::NoSuchFile});
    }

    // Each failure also closes what was open before.
    ASSERT_EQ(openMovie(s_tone), mci::Done);
    ASSERT_EQ(m_device.mciSendString(QStringLiteral("close Movie")), mci::Done);
    for (const Case &c : cases) {
        m_engine.open(s_tone);
        ASSERT_TRUE(m_engine.isOpen());
        EXPECT_FALSE(m_engine.open(c.path)) << c.what;
        // Refused for what it is, not by the open's time-out (a FIFO with no writer would hang
        // until then).
        EXPECT_EQ(m_engine.openFailure(), c.failure) << c.what;
        EXPECT_FALSE(m_engine.isOpen()) << c.what;
        EXPECT_EQ(m_engine.length(), 0) << c.what;
        m_engine.close();

        EXPECT_EQ(openMovie(c.path), c.code) << c.what;
        EXPECT_EQ(m_device.mciSendString(QStringLiteral("status Movie length")), mci::NoSuchAlias)
            << c.what;
    }
    // The engine still opens the next medium.
    EXPECT_TRUE(m_engine.open(s_tone));
}

// A medium whose reads hang, as on a network share that went away: mpv's reading thread waits
// in read() until the test lets it go.
class HangingMedia : public Synthesizer
{
public:
    ~HangingMedia() override { release(); }
    bool handles(const QString &path) const override
    {
        return path.endsWith(QLatin1String(".hang"));
    }
    std::unique_ptr<ByteSource> open(const QString &) override
    {
        return std::make_unique<Source>(m_gate);
    }
    QString error() const override { return {}; }
    void release()
    {
        const std::lock_guard lock(m_gate->mutex);
        m_gate->open = true;
        m_gate->opened.notify_all();
    }

private:
    struct Gate
    {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
    };
    struct Source : ByteSource
    {
        explicit Source(std::shared_ptr<Gate> shared)
            : gate(std::move(shared))
        {}
        qint64 size() const override { return 1 << 20; }
        qint64 read(char *, qint64) override
        {
            std::unique_lock lock(gate->mutex);
            gate->opened.wait(lock, [this] { return gate->open; });
            return 0;
        }
        bool seek(qint64) override { return true; }
        std::shared_ptr<Gate> gate;
    };
    std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();
};

TEST_F(MpvEngineTest, AMediumThatNeverLoadsFailsByTheTimeOutAndTheNextOneOpens)
{
    HangingMedia hanging;
    m_engine.setSynthesizer(&hanging);
    const QString share = s_media->filePath(QStringLiteral("on a share.hang"));
    ASSERT_TRUE(test::writeFile(share, "x"));
    m_engine.setOpenTimeout(300);
    EXPECT_FALSE(m_engine.open(share));
    EXPECT_EQ(m_engine.openFailure(), MpvEngine::OpenFailure::TimedOut);
    EXPECT_FALSE(m_engine.isOpen());

    // The next medium opens while the read of the first one still hangs.
    m_engine.setOpenTimeout(30000);
    EXPECT_TRUE(m_engine.open(s_tone));
    EXPECT_NEAR(m_engine.length(), probedLength(s_tone), 5);
    m_engine.play(0, std::nullopt);
    EXPECT_TRUE(waitFor([&] { return m_engine.position() > 300; }));
    hanging.release();
}

// The sound server stops answering (its process stopped) while a medium plays: nothing the
// engine is asked waits for it, a new medium opens with its length, and once the server
// answers again the new medium plays and the old one's stream is gone.
TEST_F(MpvEngineTest, AStoppedSoundServerHoldsNoCallAndNothingIsLostWhenItAnswersAgain)
{
    test::HeadlessSession *session = test::HeadlessSession::running();
    ASSERT_NE(session, nullptr);
    const QString second = s_media->filePath(QStringLiteral("second tone.mp3"));
    ASSERT_TRUE(test::makeTone(second, 6.0));
    ASSERT_TRUE(m_engine.open(s_tone));
    m_engine.play(0, std::nullopt);
    ASSERT_TRUE(waitFor([] { return streamCorked(false); })) << playerStreams().toStdString();

    struct Continue
    {
        test::HeadlessSession *session;
        ~Continue() { session->continueSoundServer(); }
    } resume{session};
    ASSERT_TRUE(session->stopSoundServer());
    // mpv's core now waits for the server's answer to the cork.
    m_engine.pause();
    EXPECT_TRUE(m_engine.open(second));
    EXPECT_NEAR(m_engine.length(), probedLength(second), 5);
    m_engine.play(0, std::nullopt);

    ASSERT_TRUE(session->continueSoundServer());
    EXPECT_TRUE(waitFor([&] { return m_engine.position() > 300; }, 10000)) << m_engine.position();
    EXPECT_TRUE(waitFor(
        [] {
            const QString streams = playerStreams();
            return streams.count(QStringLiteral("Corked:")) == 1 && streamCorked(false);
        },
        10000))
        << playerStreams().toStdString();
}

// Damaged and awkward media: an empty file does not open; a cut-off MP3 opens and plays what
// it holds to an end the player sees; a name that is not valid UTF-8 and a path of 4,000
// characters open the very file.
TEST_F(MpvEngineTest, DamagedMediaFailTheOpenOrPlayWhatTheyHold)
{
    const QString empty = s_media->filePath(QStringLiteral("empty.mp3"));
    ASSERT_TRUE(test::writeFile(empty, QByteArray()));
    const QString cut = s_media->filePath(QStringLiteral("cut off.mp3"));
    ASSERT_TRUE(test::makeTruncatedMp3(cut, 8, 0.3));
    const QString latin = s_media->filePath(QStringLiteral("latin.mp3"));
    ASSERT_TRUE(test::makeTone(latin, 3));
    const QString unreadable = test::renameToBytes(latin, "caf\xe9 \xff.mp3");
    ASSERT_TRUE(unreadable.contains(QChar::ReplacementCharacter));
    const QString deep = test::makeLongPath(s_media->filePath(QStringLiteral("deep")), 4000,
                                            QStringLiteral("deep.mp3"));
    ASSERT_EQ(deep.size(), 4000);
    ASSERT_TRUE(test::makeTone(deep, 2));

    struct Case
    {
        const char *what;
        QString path;
        bool opens;
        qint64 length; // about, when it opens
    };
    const Case cases[] = {
        {"zero-byte file", empty, false, 0},
        {"truncated MP3", cut, true, 8000},
        {"name with invalid UTF-8 bytes", unreadable, true, 3000},
        {"path of 4,000 characters", deep, true, 2000},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(m_engine.open(c.path), c.opens) << c.what;
        if (!c.opens) {
            EXPECT_EQ(m_engine.openFailure(), MpvEngine::OpenFailure::Undecodable)
                << c.what << ": decided, not timed out";
            EXPECT_FALSE(m_engine.isOpen()) << c.what;
            continue;
        }
        // Within a tenth of a second: mpv estimates a cut-off file's length from its header.
        EXPECT_NEAR(m_engine.length(), c.length, 100) << c.what;
        m_engine.play(0, std::nullopt);
        EXPECT_TRUE(waitFor([&] { return m_engine.position() >= m_engine.length(); }, 15000))
            << c.what << ": played to " << m_engine.position() << " of " << m_engine.length();
        m_engine.close();
    }
    // And the engine opens the next medium as ever.
    EXPECT_TRUE(m_engine.open(s_tone));
}

TEST_F(MpvEngineTest, WithoutAUsableLibmpvEveryOpenFailsAndTheEngineStaysSafe)
{
    const QByteArray missing = "libzirbel-no-such-library.so";
    struct Case
    {
        const char *what;
        QByteArrayList files;
        bool opens;
    };
    const Case cases[] = {
        {"no such library", {missing}, false},
        {"a library without mpv's functions", {"libc.so.6"}, false},
        {"a missing file before libmpv", {missing, "libmpv.so"}, true},
    };
    for (const Case &c : cases) {
        MpvEngine engine(c.files);
        EXPECT_EQ(engine.open(s_tone), c.opens) << c.what;
        EXPECT_EQ(engine.open(s_tone), c.opens) << c.what << ", second open";
        EXPECT_EQ(engine.isOpen(), c.opens) << c.what;
        // Nothing else reaches into a library that is not there.
        engine.setVolumes(500, 0);
        engine.play(0, 1000);
        engine.seek(200);
        EXPECT_EQ(engine.position(), c.opens ? 200 : 0) << c.what;
        engine.close();
    }
}

TEST_F(MpvEngineTest, BalanceSilencesOneChannelWhilePlayingOn)
{
    ASSERT_EQ(openMovie(s_tone), mci::Done);
    send(QStringLiteral("play Movie from 0"));
    ASSERT_TRUE(waitFor([] { return streamCorked(false); }));

    // As the player sends it for a balance far to the right.
    send(QStringLiteral("setaudio Movie right volume to 1000"));
    send(QStringLiteral("setaudio Movie left volume to 0"));
    const qint64 before = position();
    spin(800);
    auto [left, right] = channelLevels();
    EXPECT_GT(right, 1000) << left << " " << right;
    EXPECT_LT(left, right / 100) << left << " " << right;
    EXPECT_GT(position(), before + 500) << "playing on without a gap";

    send(QStringLiteral("setaudio Movie volume to 1000"));
    spin(800);
    std::tie(left, right) = channelLevels();
    EXPECT_GT(left, 1000) << left << " " << right;
    EXPECT_NEAR(left, right, right / 10);
}

// The balance is the volume of the left and right channels of the player's stream on the sound
// server: a mono medium's stream has both too; the stream opened anew after the server came back
// gets the balance by itself; and a new run starts centred although the server's stream-restore
// module kept the last run's balance for the player's streams.
TEST_F(MpvEngineTest, TheBalanceIsTheVolumeOfEachChannelOfThePlayersStream)
{
    test::HeadlessSession *session = test::HeadlessSession::running();
    ASSERT_NE(session, nullptr);
    const QString mono = s_media->filePath(QStringLiteral("mono.mp3"));
    ASSERT_TRUE(test::runTool(QStringLiteral("ffmpeg"),
                              {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                               QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("sine=frequency=440:duration=30"),
                               QStringLiteral("-ac"), QStringLiteral("1"), mono}));
    // The left channel at full volume, the right at a quarter of it: 63 % on the server's
    // cubic scale.
    const QList<int> leftFavoured{100, 63};
    QByteArray restoreModule;
    struct Unload
    {
        const QByteArray &module;
        ~Unload()
        {
            if (!module.trimmed().isEmpty())
                test::runTool(QStringLiteral("pactl"), {QStringLiteral("unload-module"),
                                                        QString::fromUtf8(module.trimmed())});
        }
    } unload{restoreModule};
    {
        MpvEngine engine;
        ASSERT_TRUE(engine.open(mono));
        engine.play(0, std::nullopt);
        ASSERT_TRUE(waitFor([] { return streamCorked(false); })) << playerStreams().toStdString();
        engine.setVolumes(1000, 250);
        EXPECT_TRUE(waitFor([&] { return streamVolumes() == leftFavoured; }))
            << playerStreams().toStdString();

        ASSERT_TRUE(session->killSoundServer());
        ASSERT_TRUE(session->startSoundServer());
        EXPECT_TRUE(waitFor([&] { return streamVolumes() == leftFavoured; }, 15000))
            << playerStreams().toStdString();

        // From here on the server keeps the stream's volume for the next stream of the player.
        ASSERT_TRUE(
            test::runTool(QStringLiteral("pactl"),
                          {QStringLiteral("load-module"), QStringLiteral("module-stream-restore")},
                          &restoreModule));
        engine.setVolumes(0, 1000);
        EXPECT_TRUE(waitFor([&] {
            return streamVolumes() == QList<int>{0, 100};
        })) << playerStreams().toStdString();
    }
    ASSERT_TRUE(waitFor([] { return playerStreams().isEmpty(); }));
    MpvEngine next;
    ASSERT_TRUE(next.open(mono));
    next.play(0, std::nullopt);
    ASSERT_TRUE(waitFor([] { return streamCorked(false); })) << playerStreams().toStdString();
    EXPECT_TRUE(waitFor([&] {
        return streamVolumes() == QList<int>{100, 100};
    })) << playerStreams().toStdString();
    spin(300);
    EXPECT_EQ(streamVolumes(), (QList<int>{100, 100})) << playerStreams().toStdString();
}

// A black top-level window with a native picture box, as the player's video window has.
class PictureTest : public MpvEngineTest
{
protected:
    void SetUp() override
    {
        m_window.setGeometry(0, 0, 640, 480);
        m_window.setPalette(QPalette(Qt::black));
        m_window.setAutoFillBackground(true);
        m_picture = new QWidget(&m_window);
        m_picture->setAttribute(Qt::WA_NativeWindow);
        m_picture->setPalette(QPalette(Qt::black));
        m_picture->setAutoFillBackground(true);
        m_picture->setGeometry(0, 0, 640, 480);
        m_window.show();
        ASSERT_TRUE(waitFor([&] { return m_window.isVisible() && m_picture->winId() != 0; }));
        spin(100);
    }

    // The picture box goes before the engine: take the picture out of it first.
    void TearDown() override { m_engine.setVideoWindow(0); }

    // Share of non-black pixels (sampled) in a rectangle of the picture box.
    double coloured(const QRect &rect)
    {
        const QPoint origin = m_picture->mapToGlobal(rect.topLeft());
        const QImage image =
            QGuiApplication::primaryScreen()
                ->grabWindow(0, origin.x(), origin.y(), rect.width(), rect.height())
                .toImage();
        int samples = 0;
        int lit = 0;
        for (int y = 0; y < image.height(); y += 4) {
            for (int x = 0; x < image.width(); x += 4) {
                ++samples;
                if (qGray(image.pixel(x, y)) > 24)
                    ++lit;
            }
        }
        return samples ? double(lit) / samples : 0;
    }

    QWidget m_window;
    QWidget *m_picture = nullptr;
};

TEST_F(PictureTest, AVideoShowsInItsDestinationRectangleAndFillsTheWindowWithout)
{
    ASSERT_EQ(openMovie(s_video), mci::Done);
    send(QStringLiteral("window Movie handle ") + QString::number(m_picture->winId()));
    send(QStringLiteral("put Movie destination at 40 30 200 150"));
    EXPECT_EQ(send(QStringLiteral("status Movie window handle wait")), QStringLiteral("0"));
    EXPECT_EQ(send(QStringLiteral("Where Movie source")), QStringLiteral("0 0 320 240"));
    EXPECT_NEAR(send(QStringLiteral("status Movie length")).toLongLong(), 4000, 50);

    send(QStringLiteral("play Movie from 0 to ") + send(QStringLiteral("status Movie length")));
    ASSERT_TRUE(waitFor([&] { return position() > 300; }));
    // Inside the rectangle the test pattern, around it the black of the window.
    EXPECT_TRUE(waitFor([&] { return coloured(QRect(44, 34, 192, 142)) > 0.5; }))
        << coloured(QRect(44, 34, 192, 142));
    EXPECT_EQ(coloured(QRect(250, 0, 390, 480)), 0.0);
    EXPECT_EQ(coloured(QRect(0, 190, 640, 290)), 0.0);
    EXPECT_EQ(coloured(QRect(0, 0, 36, 480)), 0.0);

    // No destination: the whole window, also after it was resized.
    send(QStringLiteral("put Movie destination"));
    EXPECT_TRUE(waitFor([&] { return coloured(QRect(560, 400, 76, 76)) > 0.5; }));
    m_picture->setGeometry(0, 0, 400, 300);
    EXPECT_TRUE(waitFor([&] {
        return coloured(QRect(330, 230, 66, 66)) > 0.5 && coloured(QRect(410, 0, 230, 480)) == 0.0;
    }));
}

TEST_F(PictureTest, ThePictureBoxTakesTheVideosOwnSizeAndStillGetsTheClicks)
{
    ASSERT_EQ(openMovie(s_video), mci::Done);
    send(QStringLiteral("window Movie handle ") + QString::number(m_picture->winId()));
    send(QStringLiteral("put Movie destination"));
    send(QStringLiteral("play Movie from 0"));

    send(QStringLiteral("Put Movie window"));
    EXPECT_TRUE(waitFor([&] { return m_picture->size() == QSize(320, 240); }))
        << m_picture->width() << "x" << m_picture->height();
    EXPECT_TRUE(waitFor([&] { return coloured(QRect(250, 180, 66, 56)) > 0.5; }));

    // A click on the picture reaches the picture box, not mpv's window.
    struct PressCounter : QObject
    {
        int presses = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::MouseButtonPress)
                ++presses;
            return false;
        }
    } counter;
    m_picture->installEventFilter(&counter);
    const QPoint at = m_picture->mapToGlobal(QPoint(100, 100));
    ASSERT_TRUE(test::runTool(QStringLiteral("xdotool"),
                              {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                               QString::number(at.x()), QString::number(at.y()),
                               QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_TRUE(waitFor([&] { return counter.presses == 1; })) << counter.presses;
    m_picture->removeEventFilter(&counter);
}

TEST_F(PictureTest, AVideoOpenedAfterAnAudioFileGetsItsPictureAgain)
{
    m_engine.setVideoWindow(m_picture->winId());
    ASSERT_TRUE(m_engine.open(s_tone));
    m_engine.play(0, std::nullopt);
    spin(200);
    m_engine.close();
    EXPECT_EQ(coloured(QRect(0, 0, 640, 480)), 0.0);

    ASSERT_TRUE(m_engine.open(s_video));
    EXPECT_TRUE(m_engine.hasPicture());
    EXPECT_EQ(m_engine.sourceSize(), QSize(320, 240));
    m_engine.setVideoWindow(m_picture->winId());
    m_engine.setDestination(std::nullopt);
    // Balance on the video's mono sound does not stop it.
    m_engine.setVolumes(0, 1000);
    m_engine.play(0, std::nullopt);
    EXPECT_TRUE(waitFor([&] { return coloured(QRect(100, 100, 440, 280)) > 0.5; }));
    EXPECT_TRUE(waitFor([&] { return m_engine.position() > 500; }));
}

} // namespace
