// The playlist at its limits: de-duplicating and renumbering 32767 entries, reading a
// 20,000-entry list. The files are hard links of one file in a temporary tree with Chinese
// names and spaces, as a real collection has them.
#include "playlist/disksearch.h"
#include "playlist/listfile.h"
#include "playlist/listsearch.h"
#include "playlist/playlistmodel.h"
#include "playlist/scanfolder.h"

#include "platform/textcodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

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
        removeDuplicates(list);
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
        readListFile(list, target);
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(BM_ReadListFile20000)->Unit(benchmark::kMillisecond);

// The floor under the display list and the list reader: the file system's answer for each
// of 20,000 of the same paths, a plain stat() each.
void BM_Stat20000(benchmark::State &state)
{
    std::vector<QByteArray> names;
    for (const QString &path : tree().paths.first(20000))
        names.push_back(QFile::encodeName(path));
    for (auto _ : state) {
        int found = 0;
        for (const QByteArray &name : names) {
            struct stat info;
            found += ::stat(name.constData(), &info) == 0;
        }
        if (found != 20000)
            state.SkipWithError("a path is missing");
    }
    state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_Stat20000)->Unit(benchmark::kMillisecond);

// The list search over the whole list when nothing matches: every entry is tried.
void BM_ListSearch32767(benchmark::State &state)
{
    const QStringList &paths = tree().paths;
    for (auto _ : state)
        benchmark::DoNotOptimize(listSearchMatch(paths, 0, QStringLiteral("歌手 1?#*.wma")));
    state.SetItemsProcessed(state.iterations() * paths.size());
}
BENCHMARK(BM_ListSearch32767)->Unit(benchmark::kMillisecond);

// A disk search pass over a tree of 20,000 media files in 200 folders, against find on the
// same tree (warm page cache both).
struct Tree20000
{
    Tree20000()
    {
        const QString seed = dir.filePath(QStringLiteral("seed"));
        QFile(seed).open(QIODevice::WriteOnly);
        for (int i = 0; i < 20000; ++i) {
            const QString folder = dir.filePath(QStringLiteral("歌手 %1").arg(i / 100));
            QDir().mkpath(folder);
            const QString path = folder + QStringLiteral("/第 %1 首 歌.mp3").arg(i);
            ::link(QFile::encodeName(seed).constData(), QFile::encodeName(path).constData());
        }
    }
    QTemporaryDir dir;
};

Tree20000 &tree20000()
{
    static Tree20000 t;
    return t;
}

void BM_DiskSearchPass20000(benchmark::State &state)
{
    const QString root = tree20000().dir.path() + QLatin1Char('/');
    const std::vector<ScanPass> passes = diskSearchPasses(
        QStringLiteral("mp3"), {SearchScope::Kind::Folders, root}, {}, {QStringLiteral("/proc/")});
    ScanFlag flag;
    flag.set(ScanFlag::kGoOn);
    qsizetype found = 0;
    for (auto _ : state) {
        QStringList results;
        for (const ScanPass &pass : passes)
            scanFolder(pass.folder, pass.pattern, flag, results, pass.skipped);
        found = results.size();
    }
    state.counters["files"] = double(found);
}
BENCHMARK(BM_DiskSearchPass20000)->Unit(benchmark::kMillisecond);

void BM_Find20000(benchmark::State &state)
{
    const QByteArray command =
        "find '" + QFile::encodeName(tree20000().dir.path()) + "' -type f -iname '*mp3*' | wc -l";
    long found = 0;
    for (auto _ : state) {
        FILE *pipe = ::popen(command.constData(), "r");
        if (!pipe || std::fscanf(pipe, "%ld", &found) != 1)
            state.SkipWithError("find did not run");
        if (pipe)
            ::pclose(pipe);
    }
    state.counters["files"] = double(found);
}
BENCHMARK(BM_Find20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
