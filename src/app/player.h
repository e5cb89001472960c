#pragma once

#include "menus/commanditems.h"
#include "platform/filelocations.h"
#include "playback/displaystate.h"
#include "settings/optionfile.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace zirbel {

class MainWindow;
class MainWindowCommands;
class VideoWindow;
class PlaylistWindow;
class LyricWindow;
class WindowView;
class ExitProcedure;
class MasterVolumeKeeper;
class ListCommands;
class LyricCommands;
class InstanceHandOff;
class TagCommands;

namespace menus {
class PopupMenus;
class WindowKeys;
} // namespace menus
namespace platform {
class MasterVolume;
class MciDevice;
class MidiSynthesizer;
class MpvEngine;
class TerminationSignals;
} // namespace platform
namespace playback {
class Displays;
class Playback;
class VideoCommands;
class SliderHandlers;
class SliderValue;
} // namespace playback
namespace playlist {
class AddMediaCommands;
class PlaylistCommands;
class PlaylistModel;
class ScanFlag;
class SearchCommands;
class MediaFileCommands;
struct SearchScope;
} // namespace playlist
namespace settings {
class SettingsModel;
} // namespace settings
namespace shell {
class MainTray;
class MprisService;
class Presence;
class SettingsCommands;
} // namespace shell
namespace windowing {
class Stacking;
class TrayIcons;
} // namespace windowing

// Builds the windows and the player's rules, wires them together and runs start-up and
// the exit procedure. The windows live, hidden or shown, until the process ends.
class Player : public QObject
{
    Q_OBJECT
public:
    // files says where the settings, the lists and the skins live; commandLine is the one
    // path given to the program (quoted or not), or empty.
    Player(platform::FileLocations files, QString commandLine);
    ~Player() override;

    // The main window's load procedure: restores the settings, the playlist and the
    // playback state, starts playback and shows the player. False when the process is to
    // end at once, having shown nothing: a running player took this start over, or the
    // session ended the player while it started.
    bool start();

private:
    // The playlist window is made the first time something needs it, as the tag editor and
    // the lyric window will be by their commands: a start that never shows them pays
    // neither time nor memory for them.
    PlaylistWindow &playlistWindow();
    void prepareWindow(QWidget &window);
    void buildStacking();

    void connectCommands();
    void loadSkin();
    void cycleSkin();
    void connectLyricWindow(LyricWindow *window);
    void toggleMainWindow();
    // The popups built at run time, and what the main window's tray icon does.
    void buildPopupMenus();
    playlist::SearchScope searchScope() const;
    void fillPlaylist();
    void startPlayback();
    // MIDI files through the engine, and the message when they cannot sound.
    void connectSynthesizer();
    void connectSoundOutput();
    // The desktop's media controls (MPRIS) over the player's commands.
    void buildMediaControl();
    // The settings dialog's commands and the windows' taskbar and tray presence.
    void buildSettings();
    // registerTypes with the file types and icon of the settings and this program.
    void registerTypes(int flag);

    platform::FileLocations m_files;
    QString m_commandLine;
    QString m_startFile;
    OptionFile m_options;

    // The live settings, loaded from option.ini first thing at start-up.
    std::unique_ptr<settings::SettingsModel> m_settings;
    std::unique_ptr<VideoWindow> m_videoWindow;
    std::unique_ptr<PlaylistWindow> m_playlistWindow;
    std::unique_ptr<MainWindow> m_mainWindow;
    // The command items of the video window's menu tree, found once.
    menus::CommandItems m_items;

    std::unique_ptr<playlist::PlaylistModel> m_playlist;
    std::unique_ptr<playback::SliderValue> m_seek;
    std::unique_ptr<playback::SliderValue> m_volume;
    std::unique_ptr<playback::SliderValue> m_balance;
    playback::DisplayState m_display;
    std::unique_ptr<platform::MasterVolume> m_mixer;
    std::unique_ptr<MasterVolumeKeeper> m_masterVolume;
    // Outlives the engine, which plays what it synthesizes.
    std::unique_ptr<platform::MidiSynthesizer> m_midi;
    bool m_midiErrorShown = false;
    std::unique_ptr<platform::MpvEngine> m_engine;
    std::unique_ptr<platform::MciDevice> m_mci;
    std::unique_ptr<WindowView> m_view;
    std::unique_ptr<playback::Playback> m_playback;
    std::unique_ptr<playback::Displays> m_displays;
    std::unique_ptr<playback::SliderHandlers> m_sliders;
    std::unique_ptr<windowing::Stacking> m_stacking;
    std::unique_ptr<windowing::TrayIcons> m_trayIcons;
    std::unique_ptr<shell::MainTray> m_mainTray;
    std::unique_ptr<shell::Presence> m_presence;
    std::unique_ptr<shell::SettingsCommands> m_settingsCommands;
    std::unique_ptr<ListCommands> m_listCommands;
    std::unique_ptr<playback::VideoCommands> m_videoCommands;
    std::unique_ptr<menus::PopupMenus> m_popups;
    std::unique_ptr<menus::WindowKeys> m_keys;
    std::unique_ptr<MainWindowCommands> m_mainCommands;
    std::unique_ptr<shell::MprisService> m_mpris;
    std::unique_ptr<LyricCommands> m_lyrics;
    std::unique_ptr<TagCommands> m_tags;
    // Shared by every folder scan: a cancel sets it to stop the scan that runs.
    std::unique_ptr<playlist::ScanFlag> m_scanFlag;
    std::unique_ptr<playlist::AddMediaCommands> m_addMedia;
    std::unique_ptr<playlist::PlaylistCommands> m_playlistCommands;
    std::unique_ptr<playlist::SearchCommands> m_search;
    std::unique_ptr<playlist::MediaFileCommands> m_mediaFiles;
    std::unique_ptr<platform::TerminationSignals> m_signals;
    std::unique_ptr<InstanceHandOff> m_handOff;
    std::unique_ptr<ExitProcedure> m_exit;
};

} // namespace zirbel
