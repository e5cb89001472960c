#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace zirbel {

class MasterVolumeKeeper;
class OptionFile;

namespace platform {
class MediaCommands;
}
namespace playback {
class Playback;
class SliderValue;
struct DisplayState;
} // namespace playback
namespace playlist {
class PlaylistModel;
}

// The one exit procedure, whatever closed the main window (its close box, the exit
// button, Alt+Q, the quit item, the end of the desktop session). It runs once: the medium
// stops, the list and the saved state are written, the master volume is given back, the
// windows close and the event loop ends.
class ExitProcedure
{
public:
    struct Needs
    {
        platform::MediaCommands &mci;
        const playlist::PlaylistModel &playlist;
        const playback::Playback &playback;
        const playback::SliderValue &seek;
        const playback::SliderValue &volume;
        const playback::DisplayState &display;
        // The main window, whose place is saved.
        const QWidget &mainWindow;
        const OptionFile &options;
        QString listFile;
        // Gives back the master volume the player changed.
        MasterVolumeKeeper &masterVolume;
        // The windows' last steps: the run-time popups destroyed, the lyric window closed
        // (which saves its association list).
        std::function<void()> closeWindows;
    };

    explicit ExitProcedure(Needs needs);

    void run();
    // Whether the procedure has run (or runs now).
    bool ran() const { return m_ran; }

private:
    Needs m_needs;
    bool m_ran = false;
};

} // namespace zirbel
