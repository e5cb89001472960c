// The playlist window at the entry limit: 32767 entries (hard links of one file in folders
// with Chinese names) rebuilt into the shown window's list and painted, and the list
// alone refilled from a display list already made.
#include "offscreen.h"
#include "playlist/playlistmodel.h"
#include "playlist/ui/displaylist.h"
#include "playlist/ui/playlistwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

using zirbel::PlaylistWindow;
using zirbel::playlist::PlaylistModel;

namespace {

struct Setup
{
    QTemporaryDir dir;
    PlaylistModel model;
    PlaylistWindow window{model};

    Setup()
    {
        const QByteArray seed = QFile::encodeName(dir.filePath(QStringLiteral("seed.mp3")));
        QFile file(QString::fromLocal8Bit(seed));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(1024, 'x'));
        file.close();
        QStringList paths;
        for (int i = 0; i < PlaylistModel::kMaxEntries; ++i) {
            const QString folder = dir.filePath(QStringLiteral("歌手 %1").arg(i / 100));
            if (i % 100 == 0)
                QDir().mkpath(folder);
            paths << folder + QStringLiteral("/第 %1 首 歌.mp3").arg(i);
            ::link(seed.constData(), QFile::encodeName(paths.last()).constData());
        }
        model.append(paths);
        window.show();
        QApplication::processEvents();
    }
};

Setup &setup()
{
    return zirbel::bench::windowFixture<Setup>();
}

// What editlist does: the display list made from the path list (each name from the file
// system), which the window follows by refilling its list, the current entry selected, the
// window painted.
void BM_RebuildAndPaint32767(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        s.model.rebuildDisplayList();
        s.window.selectEntry(s.model.currentIndex());
        s.window.repaint();
    }
    if (s.window.displayList->count() != PlaylistModel::kMaxEntries)
        state.SkipWithError("the list does not show every entry");
}
BENCHMARK(BM_RebuildAndPaint32767)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window's share: the model tells it the display list was rebuilt (without rebuilding
// it), the window refills its list in its own way, and paints.
void BM_FillListOnly32767(benchmark::State &state)
{
    Setup &s = setup();
    s.model.rebuildDisplayList();
    for (auto _ : state) {
        emit s.model.displayRebuilt();
        s.window.repaint();
    }
    if (s.window.displayList->count() != PlaylistModel::kMaxEntries)
        state.SkipWithError("the list does not show every entry");
}
BENCHMARK(BM_FillListOnly32767)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
