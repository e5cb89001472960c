#pragma once

#include <QString>

namespace zirbel::playlist {
class PlaylistModel;
}
namespace zirbel::playback {
class Playback;
}

namespace zirbel {

// What a file handed to the running player does: the path list becomes that file (or the
// entries of that M3U list, duplicates removed) and its first entry plays from the start. The
// display list is left to be rebuilt when the playlist window next shows. A path that names no
// file becomes an empty entry, which Play removes again through its failure path.
void replaceListAndPlay(playlist::PlaylistModel &list, playback::Playback &playback,
                        const QString &path);

} // namespace zirbel
