/*
 * Reads and writes the playback history kept in the option file, and writes the last playlist,
 * keeping only the paths haveNameParts marks.
 */
#include "app/savedstate.h"

#include "playback/slidervalue.h"
#include "playlist/listfile.h"
#include "playlist/pathpart.h"
#include "playlist/playlistmodel.h"
#include "settings/optionfile.h"

namespace zirbel {

bool restorePosition(const OptionFile &options, bool hasStartFile, bool resumeChecked,
                     playlist::PlaylistModel &playlist, playback::SliderValue &seek)
{
    if (playlist.isEmpty())
        return false;
    int index = 0;
    int time = 0;
    const bool read =
        options.readInt(option::HistoryIndex, index) && options.readInt(option::HistoryTime, time);
    // Resumes only when both values were read, no start file was given, resume is checked and both
    // values are in range. For example, index 5 with three entries falls back to entry 0.
    if (read && !hasStartFile && resumeChecked && index >= 0 && index < playlist.count() &&
        time >= 0) {
        playlist.setCurrentIndex(index);
        seek.setValue(time);
        int max = seek.max();
        // A missing max returns false, though the index and time are already set. The result is
        // true only for a positive stored max.
        if (!options.readInt(option::HistoryMax, max))
            return false;
        seek.setMax(max);
        return max > 0;
    }
    playlist.setCurrentIndex(0);
    return false;
}

void writeSavedState(const OptionFile &options, const SavedState &state)
{
    options.writeInt(option::HistoryIndex, state.index);
    options.writeInt(option::HistoryTime, state.time);
    options.writeInt(option::HistoryMax, state.max);
    options.writeInt(option::Volume, state.volume);
    options.writeInt(option::PlayMode, state.playMode);
    options.writeInt(option::TimeMode, state.timeMode);
    options.writeReal(option::WindowLeft, state.left);
    options.writeReal(option::WindowTop, state.top);
}

bool writeLastList(const QString &file, const QStringList &paths)
{
    QStringList kept;
    // taken has one flag per path, in the same order as paths.
    const QList<bool> taken = playlist::haveNameParts(paths);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (taken[i])
            kept << paths[i];
    }
    return playlist::writeListFile(file, kept, true);
}

} // namespace zirbel
