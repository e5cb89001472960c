#include "playlist/playlistmodel.h"

#include "playlist/listfile.h"
#include "playlist/pathpart.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace zirbel::playlist {

PlaylistModel::PlaylistModel(QObject *parent)
    : QObject(parent)
{}

int PlaylistModel::append(const QStringList &paths)
{
    const int room = kMaxEntries - count();
    const int taken = std::clamp(int(paths.size()), 0, std::max(room, 0));
    m_paths.append(paths.first(taken));
    return taken;
}

void PlaylistModel::setPaths(QStringList paths)
{
    if (paths.size() > kMaxEntries)
        paths.resize(kMaxEntries);
    m_paths = std::move(paths);
}

void PlaylistModel::removeDuplicates()
{
    playlist::removeDuplicates(m_paths);
}

void PlaylistModel::setPath(int i, const QString &path)
{
    if (i >= 0 && i < count())
        m_paths[i] = path;
}

void PlaylistModel::removeAt(int i)
{
    if (i >= 0 && i < count())
        m_paths.removeAt(i);
}

void PlaylistModel::clear()
{
    m_current = 0;
    m_paths.clear();
    m_display.clear();
    emit displayRebuilt();
}

QString PlaylistModel::displayEntry(int i, const QString &path)
{
    return QString::number(i + 1) + QStringLiteral(". ") + fileNameOf(path);
}

void PlaylistModel::rebuildDisplayList()
{
    // Every entry asks the file system whether its file is there, and the answers mostly
    // wait on the kernel: a long list shares its entries out over the cores.
    const int n = count();
    QStringList display(n);
    QString *out = display.data();
    const QString *paths = m_paths.constData();
    const auto fill = [out, paths](int from, int to) {
        for (int i = from; i < to; ++i)
            out[i] = displayEntry(i, paths[i]);
    };
    constexpr int kEntriesPerThread = 4096;
    const int threads =
        std::clamp(n / kEntriesPerThread, 1, std::max(1, int(std::thread::hardware_concurrency())));
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(fill, n * t / threads, n * (t + 1) / threads);
    fill(0, n / threads);
    for (std::thread &helper : helpers)
        helper.join();
    m_display = std::move(display);
    emit displayRebuilt();
}

void PlaylistModel::renumberDisplay(int first, int last)
{
    const int step = first <= last ? 1 : -1;
    for (int k = first;; k += step) {
        if (k >= 0 && k < int(m_display.size()))
            m_display[k] = displayEntry(k, path(k));
        if (k == last)
            break;
    }
    emit displayEntriesChanged(std::min(first, last), std::max(first, last));
}

void PlaylistModel::removeDisplayAt(int i)
{
    if (i < 0 || i >= int(m_display.size()))
        return;
    m_display.removeAt(i);
    emit displayEntryRemoved(i);
}

void PlaylistModel::moveEntry(int from, int to)
{
    if (from < 0 || to < 0 || from >= count() || to >= count() || from == to)
        return;
    m_paths.move(from, to);
    if (from < int(m_display.size()) && to < int(m_display.size())) {
        m_display.move(from, to);
        emit displayEntryMoved(from, to);
    }
    renumberDisplay(from, to);
}

} // namespace zirbel::playlist
