// A skin load of the main window with one of the shipped skins: with its region file in
// place (every load after the first) and without it (the first load, which scans the
// mask and writes the file).
#include "skin/ui/mainwindow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A copy of the shipped skins, so the benchmark may write and remove region files.
struct SkinsCopy
{
    QTemporaryDir dir;
    QString skins = dir.path() + QStringLiteral("/skins/");

    SkinsCopy()
    {
        const QDir source(QStringLiteral(ZIRBEL_SKINS_DIR));
        for (const QString &skin : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QDir().mkpath(skins + skin);
            for (const QString &file : QDir(source.filePath(skin)).entryList(QDir::Files))
                QFile::copy(source.filePath(skin + QLatin1Char('/') + file),
                            skins + skin + QLatin1Char('/') + file);
        }
    }
};

void loadSkin(benchmark::State &state, bool withRegionFile)
{
    SkinsCopy copy;
    zirbel::MainWindow window;
    window.skinName = QStringLiteral("Graphite");
    const zirbel::MainWindow::SkinLoad load{
        zirbel::platform::FileLocations::portable(copy.dir.path()),
        {QStringLiteral("Graphite")},
        {},
        {}};
    const QString regionFile = copy.skins + QStringLiteral("Graphite/rgn");
    window.loadSkin(load);
    for (auto _ : state) {
        if (!withRegionFile) {
            state.PauseTiming();
            QFile::remove(regionFile);
            state.ResumeTiming();
        }
        window.loadSkin(load);
    }
    if (!QFile::exists(regionFile))
        state.SkipWithError("no region file was written");
}

void BM_LoadskinWithRegionFile(benchmark::State &state)
{
    loadSkin(state, true);
}
BENCHMARK(BM_LoadskinWithRegionFile)->Unit(benchmark::kMillisecond);

void BM_LoadskinScanningTheMask(benchmark::State &state)
{
    loadSkin(state, false);
}
BENCHMARK(BM_LoadskinScanningTheMask)->Unit(benchmark::kMillisecond);

} // namespace
