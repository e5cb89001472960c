// The playlist at its limits: de-duplicating and renumbering 32767 entries, reading a
// 20,000-entry list. The files are hard links of one file in a temporary tree with Chinese
// names and spaces, as a real collection has them.
#include "playlist/listfile.h"
#include "playlist/playlistmodel.h"

#include "platform/textcodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

using namespace zirbel::playlist;

namespace {

struct Tree
{
    explicit Tree(int count)
    {
        const QString first = dir.filePath(QStringLiteral("seed.mp3"));
        QFile seed(first);
        seed.open(QIODevice::WriteOnly);
        seed.write(QByteArray(1024, 'x'));
        seed.close();
        for (int i = 0; i < count; ++i) {
            const QString folder = dir.filePath(QStringLiteral("歌手 %1").arg(i / 100));
            QDir().mkpath(folder);
            const QString path = folder + QStringLiteral("/第 %1 首 歌.mp3").arg(i);
            ::link(QFile::encodeName(first).constData(), QFile::encodeName(path).constData());
            paths << path;
        }
    }
    QTemporaryDir dir;
    QStringList paths;
};

Tree &tree()
{
    static Tree t(PlaylistModel::kMaxEntries);
    return t;
}

void BM_RemoveDuplicates(benchmark::State &state)
{
    // The whole list twice over: half of it goes.
    QStringList doubled = tree().paths.first(PlaylistModel::kMaxEntries / 2);
    doubled += doubled;
    for (auto _ : state) {
        QStringList list = doubled;
        RemoveDuplicates(list);
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations() * doubled.size());
}
BENCHMARK(BM_RemoveDuplicates)->Unit(benchmark::kMillisecond);

void BM_RebuildDisplayList(benchmark::State &state)
{
    PlaylistModel model;
    model.append(tree().paths);
    for (auto _ : state)
        model.rebuildDisplayList();
    state.SetItemsProcessed(state.iterations() * model.count());
}
BENCHMARK(BM_RebuildDisplayList)->Unit(benchmark::kMillisecond);

void BM_ReadListFile20000(benchmark::State &state)
{
    const QString list = tree().dir.filePath(QStringLiteral("list.m3u"));
    QFile out(list);
    out.open(QIODevice::WriteOnly);
    out.write(renderListFile(tree().paths.first(20000)));
    out.close();
    for (auto _ : state) {
        QStringList target;
        ReadListFile(list, target);
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(BM_ReadListFile20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
