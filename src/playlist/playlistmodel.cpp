#include "playlist/playlistmodel.h"

#include "playlist/listfile.h"
#include "playlist/pathpart.h"

#include <algorithm>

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
    RemoveDuplicates(m_paths);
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
    m_display.clear();
    m_display.reserve(m_paths.size());
    for (int i = 0; i < count(); ++i)
        m_display.append(displayEntry(i, m_paths[i]));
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
