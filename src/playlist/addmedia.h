#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// How media reach the playlist: chosen in the file dialog, found by a folder scan, dropped
// on a window. Each operation edits the path list of the model and says what the command
// does next; the commands (playlist/ui/addmediacommands.h) then start that entry, rebuild
// the display list and select the current entry.
namespace zirbel::playlist {

class PlaylistModel;

// The modes of the file dialog command: 1 adds and plays the first new entry, 2 replaces
// the list, 3 adds quietly.
enum class AddFiles { Add = 1, Open = 2, AddQuietly = 3 };
// The modes of the folder command: 1 replaces the list, 2 adds quietly.
enum class AddFolder { Open = 1, Add = 2 };

struct AddOutcome
{
    // The display list must be rebuilt (and the current entry selected).
    bool rebuild = false;
    // The position to start, or -1 when nothing is started.
    int play = -1;
};

// A scan of one folder (ending in "/") with the pattern "*", its results in order.
using FolderScan = std::function<QStringList(const QString &folder)>;

// The paths the file dialog returned (full paths, as chosen: nothing tests that they
// exist), lists among them read in their place.
AddOutcome addMediaFiles(PlaylistModel &playlist, const QStringList &chosen, AddFiles mode);

// What a folder scan found, lists among the results read in their place. Nothing changes
// when the scan found nothing.
AddOutcome addMediaFolder(PlaylistModel &playlist, const QStringList &found, AddFolder mode);

// Dropped on the main, video or lyric window: the dropped files replace the list (lists
// read, folders scanned, anything else taken as it is when it names a file). Without a
// list of files the old list stays. Entry 0 starts in any case.
AddOutcome dropOnPlayer(PlaylistModel &playlist, const std::optional<QStringList> &dropped,
                        const FolderScan &scan);

// Puts a path at the hover index of the playlist window, or at the end when the index is
// past the end: the entries of one drop land at the same place, in reverse order.
void insertAtHover(QStringList &paths, int hover, const QString &path);

// The playlist window's reader for a dropped list: every line that names a file with a
// name part goes to the hover index as it stands; nested lists are not opened, so a line
// naming a list becomes an entry. False when the file cannot be read.
bool readDroppedList(const QString &file, QStringList &paths, int hover);

// Dropped on the playlist window's list: the dropped files go to the hover index (lists
// through readDroppedList, folders scanned). The current entry is found again by its
// path; a list that was empty starts entry 0.
AddOutcome dropOnPlaylist(PlaylistModel &playlist, const std::optional<QStringList> &dropped,
                          int hover, const FolderScan &scan);

} // namespace zirbel::playlist
