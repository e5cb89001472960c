/*
 * Keeps the path list, the numbered display list and the current index together: each path edit
 * calls edited(), which drops the checkedFrom hint that setPaths records, and rebuildDisplayList
 * spends that hint once through forEachFileName. The display list changes only through its own
 * operations, each announced by a signal: rebuilt, range rewritten, entry removed or entry moved.
 */
#include "playlist/playlistmodel.h"

#include "playlist/listfile.h"
#include "playlist/pathpart.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace zirbel::playlist {

PlaylistModel::PlaylistModel(QObject *parent)
    : QObject(parent)
{}

int PlaylistModel::append(const QStringList &paths)
{
    const int room = kMaxEntries - count();
    // room goes negative when the list already holds more than the limit, and max(room, 0) keeps
    // clamp's upper bound at or above its lower one; for example, 32760 entries and 20 new paths
    // give taken 7.
    const int taken = std::clamp(int(paths.size()), 0, std::max(room, 0));
    edited();
    m_paths.append(paths.first(taken));
    return taken;
}

void PlaylistModel::setPaths(QStringList paths, int checkedFrom)
{
    if (paths.size() > kMaxEntries)
        paths.resize(kMaxEntries);
    m_paths = std::move(paths);
    m_checkedFrom = checkedFrom;
}

void PlaylistModel::removeDuplicates()
{
    edited();
    playlist::removeDuplicates(m_paths);
}

void PlaylistModel::setPath(int i, const QString &path)
{
    edited();
    if (i >= 0 && i < count())
        m_paths[i] = path;
}

void PlaylistModel::removeAt(int i)
{
    edited();
    if (i >= 0 && i < count())
        m_paths.removeAt(i);
}

void PlaylistModel::clear()
{
    m_current = 0;
    edited();
    m_paths.clear();
    m_display.clear();
    emit displayRebuilt();
}

namespace {

// The number i+1, ". " and the name, made in one allocation: a long list makes many.
QString numbered(int i, QStringView name)
{
    char digits[12];
    // An int needs at most eleven characters with its sign, so twelve never overflow; the digits
    // are not NUL-ended, and end marks where they stop.
    const char *const end = std::to_chars(digits, digits + sizeof digits, i + 1).ptr;
    QString entry;
    entry.reserve(qsizetype(end - digits) + 2 + name.size());
    entry.append(QLatin1String(digits, end)).append(QLatin1String(". ")).append(name);
    return entry;
}

} // namespace

QString PlaylistModel::displayEntry(int i, const QString &path)
{
    return numbered(i, fileNameOf(path));
}

void PlaylistModel::rebuildDisplayList()
{
    // The names are asked of the file system all at once (the entries of a long list
    // mostly share a few folders, each listed once), but for those just found.
    QStringList display;
    display.reserve(m_paths.size());
    // exchange hands over the hint and resets it to -1 in one step, so the next rebuild asks the
    // file system about every entry.
    forEachFileName(m_paths, std::exchange(m_checkedFrom, -1),
                    [&](qsizetype i, QStringView name) { display.append(numbered(int(i), name)); });
    m_display = std::move(display);
    emit displayRebuilt();
}

void PlaylistModel::renumberDisplay(int first, int last)
{
    const int low = std::clamp(std::min(first, last), 0, int(m_display.size()));
    // low is kept within 0..size and high within -1..size-1, so a range lying wholly outside the
    // display list leaves low above high and rewrites nothing; the signal still reports the range
    // as asked.
    const int high = std::clamp(std::max(first, last), -1, int(m_display.size()) - 1);
    if (low <= high) {
        QStringList range;
        for (int k = low; k <= high; ++k)
            range.append(path(k));
        forEachFileName(range, -1, [&](qsizetype i, QStringView name) {
            m_display[low + i] = numbered(low + int(i), name);
        });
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
    edited();
    m_paths.move(from, to);
    if (from < int(m_display.size()) && to < int(m_display.size())) {
        m_display.move(from, to);
        emit displayEntryMoved(from, to);
    }
    renumberDisplay(from, to);
}

} // namespace zirbel::playlist
