// The folder scan over a collection of 20,000 media files in 200 folders (Chinese names,
// spaces, brackets; today's types and the old ones; hard links of one small file) and a
// cover picture and a cue sheet in each folder, against `find` taking the same media types
// over the same tree, started as a process the way a shell runs it. ZIRBEL_SCAN_TREE names a tree
// to use instead of the one made here (the peer benchmarks' tree, say). The list costs of the
// two big starts come after: the folder opened (key x: the scan, the adding, the display list)
// and the start with a list of the tree's 20,000 media (read, de-duplicated, appended), the
// list an M3U as other programs write it (#EXTM3U, UTF-8, LF) or the one ZIRBEL_SCAN_LIST names
// (the peer benchmarks' list20k.m3u, say). Run: build/bench/bench_scan [--benchmark_filter=Open]
#include "platform/mediatypes.h"
#include "playlist/addmedia.h"
#include "playlist/listfile.h"
#include "playlist/playlistmodel.h"
#include "playlist/scanfolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

using namespace zirbel::playlist;

namespace {

// The layout of a collection: four kinds of folder name, five kinds of file name.
QString folderName(int d)
{
    const QString n = QStringLiteral("%1").arg(d, 3, 10, QLatin1Char('0'));
    switch (d % 4) {
    case 0:
        return QStringLiteral("Artist %1 - 专辑 %1").arg(n);
    case 1:
        return QStringLiteral("album_%1").arg(n);
    case 2:
        return QStringLiteral("音乐 合集 %1").arg(n);
    default:
        return QStringLiteral("Various Artists %1").arg(n);
    }
}

QString fileName(int d, int f)
{
    static const char *const extensions[] = {".mp3", ".flac", ".m4a", ".opus",
                                             ".ogg", ".mkv",  ".WMA"};
    const QString n = QStringLiteral("%1").arg(f, 2, 10, QLatin1Char('0'));
    const QLatin1String extension(extensions[f % 7]);
    switch (f % 5) {
    case 0:
        return QStringLiteral("%1 - 歌曲 标题 %2%1").arg(n).arg(d) + extension;
    case 1:
        return QStringLiteral("track%1").arg(n) + extension;
    case 2:
        return QStringLiteral("%1 Some Song Name").arg(n) + extension;
    case 3:
        return QStringLiteral("%1-测试").arg(n) + extension;
    default:
        return QStringLiteral("%1 (live) [remaster]").arg(n) + extension;
    }
}

struct Tree
{
    Tree()
    {
        const QByteArray given = qgetenv("ZIRBEL_SCAN_TREE");
        if (!given.isEmpty()) {
            root = QString::fromLocal8Bit(given);
        } else {
            root = dir.path() + QStringLiteral("/tree");
            const QByteArray seed = QFile::encodeName(dir.filePath(QStringLiteral("seed.mp3")));
            QFile file(QString::fromLocal8Bit(seed));
            file.open(QIODevice::WriteOnly);
            file.write(QByteArray(4096, 'x'));
            file.close();
            for (int d = 0; d < 200; ++d) {
                const QString folder = root + QLatin1Char('/') + folderName(d);
                QDir().mkpath(folder);
                for (int f = 0; f < 100; ++f) {
                    const QByteArray path =
                        QFile::encodeName(folder + QLatin1Char('/') + fileName(d, f));
                    ::link(seed.constData(), path.constData());
                }
                for (const char *other : {"/cover.jpg", "/album.cue"}) {
                    const QByteArray path = QFile::encodeName(folder + QLatin1String(other));
                    ::link(seed.constData(), path.constData());
                }
            }
        }
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
    }
    QTemporaryDir dir;
    QString root;
};

Tree &tree()
{
    static Tree t;
    return t;
}

// The folder scan over the tree with a pattern: "*" takes every file, "*测试*" is what the
// disk search does, the same walk with a pattern that most names fail.
void BM_ScanFolder(benchmark::State &state, const char *pattern)
{
    ScanFlag flag;
    qsizetype found = 0;
    for (auto _ : state) {
        QStringList results;
        flag.set(ScanFlag::kGoOn);
        scanFolder(tree().root, QString::fromUtf8(pattern), flag, results);
        flag.set(ScanFlag::kStop);
        found = results.size();
    }
    state.counters["files"] = double(found);
}
BENCHMARK_CAPTURE(BM_ScanFolder, all, "*")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ScanFolder, pattern, "*测试*")->Unit(benchmark::kMillisecond)->UseRealTime();

double childCpuMs()
{
    rusage usage = {};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// `find`'s test for the media types: one case-blind regular expression of every extension.
QString mediaExpression()
{
    QStringList extensions;
    for (const zirbel::platform::MediaType &type : zirbel::platform::mediaTypes())
        extensions << QString(type.extension);
    return QStringLiteral(".*\\.(") + extensions.join(u'|') + u')';
}

// The lower bound: `find TREE -type f -iregex '.*\.(mp3|flac|...)'` with the media types'
// extensions, its output read to the end. Its own CPU time (user and system, the child's) is
// the counter find_cpu_ms: on a loaded machine wall times mostly measure the wait for a core.
void BM_Find(benchmark::State &state)
{
    qsizetype found = 0;
    const double before = childCpuMs();
    const QString expression = mediaExpression();
    for (auto _ : state) {
        QProcess find;
        find.start(QStringLiteral("find"),
                   {tree().root, QStringLiteral("-type"), QStringLiteral("f"),
                    QStringLiteral("-regextype"), QStringLiteral("posix-extended"),
                    QStringLiteral("-iregex"), expression});
        find.waitForFinished(-1);
        found = find.readAllStandardOutput().count('\n');
    }
    state.counters["files"] = double(found);
    state.counters["find_cpu_ms"] = (childCpuMs() - before) / double(state.iterations());
}
BENCHMARK(BM_Find)->Unit(benchmark::kMillisecond)->UseRealTime();

// Key x on the tree: the scan, the list replaced by its results, the display list rebuilt
// (what the command does between the folder chooser's answer and the first entry's open).
void BM_OpenFolder(benchmark::State &state)
{
    ScanFlag flag;
    int listed = 0;
    for (auto _ : state) {
        PlaylistModel model;
        QStringList results;
        flag.set(ScanFlag::kGoOn);
        scanFolder(tree().root, QStringLiteral("*"), flag, results);
        flag.set(ScanFlag::kStop);
        addMediaFolder(model, results, AddFolder::Open);
        model.rebuildDisplayList();
        listed = model.count();
    }
    state.counters["entries"] = listed;
}
BENCHMARK(BM_OpenFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The M3U of every media file of the tree, in the scan's order.
QString treeList()
{
    const QByteArray given = qgetenv("ZIRBEL_SCAN_LIST");
    if (!given.isEmpty())
        return QString::fromLocal8Bit(given);
    const QString list = tree().dir.filePath(QStringLiteral("list20k.m3u"));
    if (!QFile::exists(list)) {
        ScanFlag flag;
        flag.set(ScanFlag::kGoOn);
        QStringList results;
        scanFolder(tree().root, QStringLiteral("*"), flag, results);
        QFile out(list);
        out.open(QIODevice::WriteOnly);
        out.write("#EXTM3U\n" + results.join(QLatin1Char('\n')).toUtf8() + '\n');
    }
    return list;
}

// A start with the list: read, appended to the path list and de-duplicated, as start-up
// fills the list before the window shows.
void BM_StartWithList(benchmark::State &state)
{
    const QString list = treeList();
    int listed = 0;
    for (auto _ : state) {
        PlaylistModel model;
        QStringList paths;
        readListFile(list, paths);
        model.append(paths);
        model.removeDuplicates();
        listed = model.count();
    }
    state.counters["entries"] = listed;
}
BENCHMARK(BM_StartWithList)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The display list of the 20,000 entries rebuilt alone (the playlist window shown).
void BM_RebuildDisplay20000(benchmark::State &state)
{
    PlaylistModel model;
    QStringList paths;
    readListFile(treeList(), paths);
    model.append(paths);
    for (auto _ : state)
        model.rebuildDisplayList();
    state.counters["entries"] = model.count();
}
BENCHMARK(BM_RebuildDisplay20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
