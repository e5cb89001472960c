#include "playlist/listedits.h"

#include "playlist/playlistmodel.h"

#include <algorithm>

namespace zirbel::playlist {

void moveEntry(PlaylistModel &playlist, int from, int to, const QString &remembered)
{
    playlist.moveEntry(from, to);
    const int found = playlist.indexOf(remembered);
    if (found >= 0)
        playlist.setCurrentIndex(found);
}

RemoveOutcome removeByMark(PlaylistModel &playlist, const std::vector<bool> &selected, bool mark)
{
    const int count = int(playlist.display().size());
    if (count == 0)
        return RemoveOutcome::Nothing;
    const QString remembered = playlist.currentPath();
    const auto marked = [&](int i) {
        return (size_t(i) < selected.size() && selected[size_t(i)]) == mark;
    };
    QStringList kept;
    for (int i = 0; i < count; ++i) {
        if (!marked(i))
            kept.append(playlist.path(i));
    }
    // Removing one by one from the end, the last entry left is removed by the reset.
    if (kept.isEmpty())
        return RemoveOutcome::Reset;
    // Entries past the display list (added since it was built) stay.
    kept.append(playlist.paths().mid(count));
    playlist.setPaths(kept);
    playlist.rebuildDisplayList();

    const int found = playlist.indexOf(remembered);
    if (found < 0)
        return RemoveOutcome::PlayFirst;
    playlist.setCurrentIndex(found);
    return RemoveOutcome::Kept;
}

} // namespace zirbel::playlist
