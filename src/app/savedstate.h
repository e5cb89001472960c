#pragma once

#include <QString>
#include <QStringList>

namespace zirbel {

class OptionFile;

namespace playback {
class SliderValue;
}
namespace playlist {
class PlaylistModel;
}

// What the exit procedure saves and the next start restores: the playlist as list.m3u,
// the current index and position, the volume, the play mode, the time display mode and the
// main window's place.
struct SavedState
{
    int index = 0;
    int time = 0;
    int max = 0;
    int volume = 0;
    int playMode = 0;
    int timeMode = 0;
    double left = 0; // twips
    double top = 0;
};

// The restore of the playback position: only with a non-empty playlist, no start file,
// resume at start checked, a saved index inside the list and a time that is not negative;
// otherwise the first entry from its beginning. True when the saved entry came back with a
// length, which the window may show before the medium has opened.
bool restorePosition(const OptionFile &options, bool hasStartFile, bool resumeChecked,
                     playlist::PlaylistModel &playlist, playback::SliderValue &seek);

// Writes the saved state keys, in their order.
void writeSavedState(const OptionFile &options, const SavedState &state);

// Writes list.m3u: every path whose file still exists, CR LF after each, through a
// temporary file renamed over the old one so that a crash never leaves half a list.
bool writeLastList(const QString &file, const QStringList &paths);

} // namespace zirbel
