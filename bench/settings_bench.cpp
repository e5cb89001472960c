// Costs of the settings store and the text codec, which every file text goes through.
#include "platform/inifile.h"
#include "platform/textcodec.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace zirbel::platform;

namespace {

// Times the settings store and the text codec: one key read from a small option file, the same key
// rewritten, and one encoded path line decoded. Each file benchmark builds its sample option file
// once, in a temporary folder that lives for that benchmark, so only the read, the write or the
// decode is inside the timed loop.
QString sampleFile(QTemporaryDir &dir)
{
    const QString file = dir.filePath(QStringLiteral("option.ini"));
    for (int k = 0; k < 10; ++k)
        writeIni(file, QStringLiteral("check"), QStringLiteral("Check%1").arg(k),
                 QStringLiteral("1"));
    writeIni(file, QStringLiteral("skin"), QStringLiteral("logo"), QStringLiteral("蓝色经典"));
    writeIni(file, QStringLiteral("history"), QStringLiteral("time"), QStringLiteral("123456"));
    return file;
}

void BM_ReadIni(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = sampleFile(dir);
    for (auto _ : state)
        benchmark::DoNotOptimize(readIni(file, QStringLiteral("history"), QStringLiteral("time")));
}
BENCHMARK(BM_ReadIni);

void BM_WriteIni(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = sampleFile(dir);
    // The counter gives each round a new value (1, 2, 3 and so on), so no two writes store the
    // same text.
    int i = 0;
    for (auto _ : state)
        writeIni(file, QStringLiteral("history"), QStringLiteral("time"), QString::number(++i));
}
BENCHMARK(BM_WriteIni);

void BM_DecodeGb18030Line(benchmark::State &state)
{
    // Encoded once, outside the loop, so only fromAnsi is timed; the bytes per iteration are this
    // encoding's length.
    const QByteArray line = toAnsi(QStringLiteral("D:/音乐/华语/周末 - 晴天的歌.mp3"));
    for (auto _ : state)
        benchmark::DoNotOptimize(fromAnsi(line));
    state.SetBytesProcessed(state.iterations() * line.size());
}
BENCHMARK(BM_DecodeGb18030Line);

} // namespace

BENCHMARK_MAIN();
