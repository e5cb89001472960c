// What Play costs on the libmpv engine before anything is heard: opening a 60 s MP3, and
// opening it and starting it until its position moves. Uses the display and sound server of
// the environment (tools/headless-session gives private ones); without a sound server mpv
// plays silently on the clock, without a display video has no picture.
#include "platform/mcidevice.h"
#include "platform/mpvengine.h"

#include <mpv/client.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <clocale>

using namespace zirbel::platform;

namespace {

// The application the engine needs for its events, and one medium for every run.
struct Setting
{
    Setting()
    {
        std::setlocale(LC_NUMERIC, "C"); // libmpv requires it
        QProcess::execute(QStringLiteral("ffmpeg"),
                          {QStringLiteral("-loglevel"), QStringLiteral("error"),
                           QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                           QStringLiteral("-i"),
                           QStringLiteral("sine=frequency=440:duration=60:sample_rate=44100"),
                           QStringLiteral("-ac"), QStringLiteral("2"), tone});
    }

    int argc = 1;
    char name[16] = "bench_mpvengine";
    char *argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    QTemporaryDir dir;
    QString tone = dir.filePath(QStringLiteral("一分钟 tone.mp3"));
};

Setting &setting()
{
    static Setting s;
    return s;
}

void BM_OpenMp3(benchmark::State &state)
{
    MpvEngine engine;
    const QString tone = setting().tone;
    if (!engine.open(tone)) {
        state.SkipWithError("the MP3 does not open");
        return;
    }
    for (auto _ : state) {
        engine.open(tone);
        state.PauseTiming();
        engine.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenMp3)->Unit(benchmark::kMillisecond);

void BM_OpenAndStartMp3(benchmark::State &state)
{
    MpvEngine engine;
    const QString tone = setting().tone;
    if (!engine.open(tone)) {
        state.SkipWithError("the MP3 does not open");
        return;
    }
    for (auto _ : state) {
        engine.open(tone);
        engine.play(0, engine.length());
        while (engine.position() <= 0) {
            QCoreApplication::processEvents();
            QThread::usleep(200);
        }
        state.PauseTiming();
        engine.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAndStartMp3)->Unit(benchmark::kMillisecond);

// The Play command's strings for an audio file, through the media channel, until the
// position moves.
void BM_PlayCommandMp3(benchmark::State &state)
{
    MpvEngine engine;
    MciDevice device(engine);
    const QString tone = setting().tone;
    for (auto _ : state) {
        QString length;
        QString position;
        device.mciSendString(QStringLiteral("stop Movie"));
        device.mciSendString(QStringLiteral("close Movie"));
        device.mciSendString(QStringLiteral("open ") + tone + QStringLiteral(" alias Movie"));
        device.mciSendString(QStringLiteral("window Movie handle 0"));
        device.mciSendString(QStringLiteral("put Movie destination"));
        device.mciSendString(QStringLiteral("set Movie time format milliseconds"));
        device.mciSendString(QStringLiteral("status Movie window handle wait"));
        device.mciSendString(QStringLiteral("setaudio Movie volume to 1000"));
        device.mciSendString(QStringLiteral("status Movie length"), &length);
        device.mciSendString(QStringLiteral("play Movie from 0 to ") + length);
        while (position.toLongLong() <= 0) {
            QCoreApplication::processEvents();
            QThread::usleep(200);
            device.mciSendString(QStringLiteral("status Movie position"), &position);
        }
    }
}
BENCHMARK(BM_PlayCommandMp3)->Unit(benchmark::kMillisecond);

// libmpv alone, set up as a plain audio player: load the file and wait until its playback
// position moves.
void BM_LibmpvItselfMp3(benchmark::State &state)
{
    mpv_handle *mpv = mpv_create();
    for (const char *option : {"config=no", "terminal=no", "vo=null", "ao=pulse", "idle=yes"}) {
        const QByteArray text(option);
        const qsizetype eq = text.indexOf('=');
        mpv_set_option_string(mpv, text.left(eq).constData(), text.mid(eq + 1).constData());
    }
    mpv_initialize(mpv);
    const QByteArray tone = setting().tone.toUtf8();
    const auto waitFor = [mpv](mpv_event_id wanted) {
        while (mpv_wait_event(mpv, 5)->event_id != wanted) {
        }
    };
    for (auto _ : state) {
        const char *load[] = {"loadfile", tone.constData(), nullptr};
        mpv_command(mpv, load);
        // The new file plays from its start once playback restarts; then its clock runs.
        waitFor(MPV_EVENT_PLAYBACK_RESTART);
        double position = 0;
        while (mpv_get_property(mpv, "time-pos", MPV_FORMAT_DOUBLE, &position) < 0 || position <= 0)
            mpv_wait_event(mpv, 0.0002);
        state.PauseTiming();
        const char *stop[] = {"stop", nullptr};
        mpv_command(mpv, stop);
        waitFor(MPV_EVENT_IDLE);
        state.ResumeTiming();
    }
    mpv_terminate_destroy(mpv);
}
BENCHMARK(BM_LibmpvItselfMp3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
