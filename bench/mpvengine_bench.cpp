// What Play costs on the libmpv engine before anything is heard: opening a 60 s MP3, and
// opening it and starting it until its position moves. Uses the display and sound server of
// the environment (tools/headless-session gives private ones); without a sound server mpv
// plays silently on the clock, without a display video has no picture.
#include "platform/mpvengine.h"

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

} // namespace

BENCHMARK_MAIN();
