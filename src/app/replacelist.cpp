/*
 * Replaces the playlist with one file, or with the entries of a list file with duplicates removed,
 * then plays its first entry from the start.
 */
#include "app/replacelist.h"

#include "platform/files.h"
#include "platform/mediatypes.h"
#include "playback/playback.h"
#include "playback/slidervalue.h"
#include "playlist/listfile.h"
#include "playlist/playlistmodel.h"

namespace zirbel {

void replaceListAndPlay(playlist::PlaylistModel &list, playback::Playback &playback,
                        const QString &path)
{
    QStringList paths;
    if (platform::isListPath(path)) {
        playlist::readListFile(path, paths);
        playlist::removeDuplicates(paths);
    } else {
        paths << platform::expandShortPath(path);
    }
    list.setPaths(paths);
    // The seek value is reset before Play, so the new entry starts at zero.
    playback.needs().seek.setValue(0);
    list.setCurrentIndex(0);
    playback.play();
}

} // namespace zirbel
