// The list menu of a playlist at its entry limit (32,767 files, 30 entries a column):
// building it and opening its first column, as the list button and Alt+L do; the main
// popup with it attached; and, for comparison, the one remainder column of 31,267 entries
// that a user reaches through the index, and every column filled at once.
#include "menus/menutree.h"
#include "menus/ui/menubuilder.h"
#include "menus/ui/popupmenus.h"
#include "offscreen.h"
#include "playlist/playlistmodel.h"

#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kEntries = zirbel::playlist::PlaylistModel::kMaxEntries;

struct Setup
{
    QTemporaryDir dir;
    QStringList paths;
    QWidget owner;
    QMenu *file = new QMenu(&owner);
    std::unique_ptr<zirbel::menus::PopupMenus> menus;

    Setup()
    {
        // Real files: every caption asks the file system for the file's name.
        paths.reserve(kEntries);
        for (int i = 0; i < kEntries; ++i) {
            paths.append(dir.filePath(QStringLiteral("歌曲 %1.mp3").arg(i)));
            QFile(paths.back()).open(QIODevice::WriteOnly);
        }
        zirbel::menus::buildMenu(file, zirbel::menus::fileMenu());
        menus = std::make_unique<zirbel::menus::PopupMenus>(zirbel::menus::PopupMenus::Needs{
            owner, [] { return kEntries; }, [] { return kEntries - 10; },
            [this](int i) { return zirbel::playlist::PlaylistModel::displayEntry(i, paths[i]); },
            [] { return 30; }, [] { return true; }, [] {},
            [](int) {
            }});
    }
};

Setup &setup()
{
    return zirbel::bench::windowFixture<Setup>();
}

// Shown and laid out, then closed again, as a menu the user dismisses.
void open(QMenu *menu)
{
    menu->popup(QPoint(0, 0));
    menu->hide();
}

void BM_OpenListMenu(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        open(s.menus->buildListMenu());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (s.menus->listMenuColumns() != 52)
        state.SkipWithError("unexpected layout");
}
BENCHMARK(BM_OpenListMenu)->Unit(benchmark::kMillisecond);

void BM_OpenMainPopupAndItsListMenu(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        QMenu *popup = s.menus->buildMainPopup();
        open(popup);
        open(s.menus->listMenuColumn(0));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_OpenMainPopupAndItsListMenu)->Unit(benchmark::kMillisecond);

void BM_OpenRemainderColumn(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        s.menus->buildListMenu();
        open(s.menus->listMenuColumn(51));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_OpenRemainderColumn)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FillEveryColumn(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        s.menus->buildListMenu();
        for (int k = 0; k < s.menus->listMenuColumns(); ++k)
            s.menus->fillColumn(k);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_FillEveryColumn)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
