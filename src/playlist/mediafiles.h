#pragma once

#include <QString>

#include <functional>

// What the playlist's file commands do to a media file and to the list: a copy under
// another name, the list after a file went to the trash, and a rename.
namespace zirbel::playlist {

class PlaylistModel;

// The save dialog's filter for a copy of the media path, in Qt's form: the label
// "媒体文件(*" + extension + ")" and the pattern "*" + extension, the extension being
// pathPart kind 2 (".mp3"); a file without one gives "媒体文件(*) (*)".
QString saveAsFilter(const QString &path);

enum class CopyOutcome { Copied, Cancelled, Failed };

// Copies source to target. The bytes go to a temporary file in the target's folder that
// is renamed onto target at the end, so a failed or cancelled copy never leaves a half
// file under that name and an existing target is replaced only by a whole copy. progress
// gets the bytes done and the total after each block; false from it cancels. *error says
// why a copy failed.
CopyOutcome copyMediaFile(const QString &source, const QString &target,
                          const std::function<bool(qint64, qint64)> &progress, QString *error);

enum class DeleteOutcome {
    Reset,    // it was the only entry: the caller stops and resets the player
    PlayNext, // it was the current entry: the caller runs Next, then Play
    Kept,     // the current entry plays on
};

// Takes entry p out of the list once its file is gone: out of the path and display lists,
// the entries after it renumbered. The current index keeps naming the same medium when p
// lies before it; when p was the current entry it is lowered by one, so that Next goes on
// with the entry that followed p (entry 0 when p was the last). With one entry nothing is
// changed here: the player's reset empties the list.
DeleteOutcome removeDeletedEntry(PlaylistModel &playlist, int p);

// The path renameMediaFile moves a media file to for what the user typed: the old path's
// folder, the answer and the old extension (pathPart kind 2); an answer that ends with
// that extension in any letter case has it cut off first. Empty when the answer is no
// file name: empty, or holding "/" or NUL, which would send the file elsewhere.
QString renamedPath(const QString &oldPath, const QString &answer);

} // namespace zirbel::playlist
