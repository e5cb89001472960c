#include "playlist/addmedia.h"

#include "platform/mediatypes.h"
#include "playlist/listfile.h"
#include "playlist/pathpart.h"
#include "playlist/playlistmodel.h"

namespace zirbel::playlist {
namespace {

using platform::isListPath;

// A list contributes its entries in its place, anything else is taken as it is. A list
// that cannot be read contributes what was read of it, and the command goes on.
void appendPathOrList(const QString &path, QStringList &paths)
{
    if (isListPath(path))
        readListFile(path, paths);
    else
        paths.append(path);
}

// The new path list, without duplicates and cut at the entry limit. The entries from
// checkedFrom on were found to be ordinary files on their way in (see
// PlaylistModel::setPaths); de-duplication only moves them towards the start.
void store(PlaylistModel &playlist, QStringList paths, int checkedFrom = -1)
{
    removeDuplicates(paths);
    playlist.setPaths(std::move(paths), checkedFrom);
}

} // namespace

AddOutcome addMediaFiles(PlaylistModel &playlist, const QStringList &chosen, AddFiles mode)
{
    const int oldCount = playlist.count();
    QStringList paths = mode == AddFiles::Open ? QStringList() : playlist.paths();
    for (const QString &path : chosen)
        appendPathOrList(path, paths);
    store(playlist, std::move(paths));

    if (playlist.count() <= oldCount && mode != AddFiles::Open)
        return {};
    if (mode == AddFiles::Open || oldCount == 0)
        return {true, 0};
    return {true, mode == AddFiles::Add ? oldCount : -1};
}

AddOutcome addMediaFolder(PlaylistModel &playlist, const QStringList &found, AddFolder mode)
{
    if (found.isEmpty())
        return {};
    const int oldCount = playlist.count();
    QStringList paths = mode == AddFolder::Open ? QStringList() : playlist.paths();
    for (const QString &path : found)
        appendPathOrList(path, paths);
    // The scan takes ordinary files only, and a list read in its place gives only those.
    store(playlist, std::move(paths), mode == AddFolder::Open ? 0 : oldCount);
    return {true, mode == AddFolder::Open || oldCount == 0 ? 0 : -1};
}

AddOutcome dropOnPlayer(PlaylistModel &playlist, const std::optional<QStringList> &dropped,
                        const FolderScan &scan)
{
    QStringList paths = dropped ? QStringList() : playlist.paths();
    for (const QString &item : dropped.value_or(QStringList())) {
        if (isListPath(item)) {
            readListFile(item, paths);
        } else if (!pathPart(item, 1).isEmpty()) {
            paths.append(item);
        } else {
            for (const QString &path : scan(item + QLatin1Char('/')))
                appendPathOrList(path, paths);
        }
    }
    // Dropped files were taken only as ordinary files, as the scan and the lists take them.
    store(playlist, std::move(paths), dropped ? 0 : -1);
    return {true, 0};
}

void insertAtHover(QStringList &paths, int hover, const QString &path)
{
    if (hover < 0 || hover > paths.size())
        paths.append(path);
    else
        paths.insert(hover, path);
}

bool readDroppedList(const QString &file, QStringList &paths, int hover)
{
    QStringList lines;
    const bool complete = readListLines(file, lines);
    const QList<bool> taken = haveNameParts(lines);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (taken[i])
            insertAtHover(paths, hover, lines[i]);
    }
    return complete;
}

AddOutcome dropOnPlaylist(PlaylistModel &playlist, const std::optional<QStringList> &dropped,
                          int hover, const FolderScan &scan)
{
    const int oldCount = playlist.count();
    const QString remembered = playlist.currentPath();
    QStringList paths = playlist.paths();
    const auto insert = [&](const QString &path) {
        if (isListPath(path))
            readDroppedList(path, paths, hover);
        else
            insertAtHover(paths, hover, path);
    };
    for (const QString &item : dropped.value_or(QStringList())) {
        if (isListPath(item) || !pathPart(item, 1).isEmpty()) {
            insert(item);
        } else {
            for (const QString &path : scan(item + QLatin1Char('/')))
                insert(path);
        }
    }
    store(playlist, std::move(paths));

    if (oldCount == 0)
        return {true, 0};
    const int found = playlist.indexOf(remembered);
    if (found >= 0)
        playlist.setCurrentIndex(found);
    return {true, -1};
}

} // namespace zirbel::playlist
