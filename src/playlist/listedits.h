#pragma once

#include <QString>

#include <vector>

// The playlist window's edits of the list: moving one entry by dragging it and removing
// the entries that carry a selection mark. Both find the current entry again afterwards by
// the path it had before the edit.
namespace zirbel::playlist {

class PlaylistModel;

// Moves entry `from` to `to` in both lists, renumbering the entries between; the current
// index follows the entry whose path is `remembered` (it stays when that path is gone).
void moveEntry(PlaylistModel &playlist, int from, int to, const QString &remembered);

enum class RemoveOutcome {
    Nothing,   // the list was empty
    Reset,     // every entry carried the mark: the caller stops and resets the player
    Kept,      // the current entry is still in the list, at the current index
    PlayFirst, // the current entry was removed: the caller starts entry 0
};

// Removes every entry whose selection state (selected[i], one per display entry) equals
// mark, and renumbers the rest. When every entry carries the mark nothing is removed here:
// the player's reset empties the list.
RemoveOutcome removeByMark(PlaylistModel &playlist, const std::vector<bool> &selected, bool mark);

} // namespace zirbel::playlist
