/*
 * Builds every model, window and command object of the player and wires them together through
 * Needs structs of references and lambdas. Objects taken by reference or dereferenced in a Needs
 * must already exist, which fixes much of the build order below. Lambdas that capture this may
 * name members built later, such as m_lyrics, m_presence or m_popups, because those are read only
 * when the lambda runs. The playlist, the three slider values, the display state, the option file,
 * the stacking and the master volume keeper are shared state held here. The playlist window is
 * made lazily by playlistWindow(), and each lyric window is wired through connectLyricWindow when
 * LyricCommands makes it.
 */
#include "app/player.h"

#include "app/exitprocedure.h"
#include "app/instancehandoff.h"
#include "app/listcommands.h"
#include "app/mastervolumekeeper.h"
#include "app/replacelist.h"
#include "app/sliderlink.h"
#include "app/windowview.h"
#include "lyrics/ui/lyriccommands.h"
#include "lyrics/ui/lyricwindow.h"
#include "menus/commanditems.h"
#include "menus/ui/menubuilder.h"
#include "menus/ui/popupmenus.h"
#include "menus/ui/togglemainwindow.h"
#include "menus/ui/windowkeys.h"
#include "platform/associations.h"
#include "platform/mastervolume.h"
#include "platform/mcidevice.h"
#include "platform/midisynth.h"
#include "platform/mpvengine.h"
#include "platform/objectnames.h"
#include "platform/terminationsignals.h"
#include "playback/clocktext.h"
#include "playback/displays.h"
#include "playback/playback.h"
#include "playback/sliderhandlers.h"
#include "playback/slidervalue.h"
#include "playback/ui/transportcommands.h"
#include "playback/ui/videocommands.h"
#include "playback/ui/videowindow.h"
#include "playlist/disksearch.h"
#include "playlist/playlistmodel.h"
#include "playlist/scanfolder.h"
#include "playlist/ui/addmediacommands.h"
#include "playlist/ui/displaylist.h"
#include "playlist/ui/mediafilecommands.h"
#include "playlist/ui/playlistcommands.h"
#include "playlist/ui/playlistwindow.h"
#include "playlist/ui/searchcommands.h"
#include "settings/searchscope.h"
#include "settings/settingsmodel.h"
#include "shell/mprisservice.h"
#include "shell/ui/maintray.h"
#include "shell/ui/presence.h"
#include "shell/ui/settingscommands.h"
#include "skin/ui/bar.h"
#include "skin/ui/mainwindow.h"
#include "skin/ui/mainwindowcommands.h"
#include "tags/embeddedlyric.h"
#include "tags/ui/tagcommands.h"
#include "windowing/ui/stacking.h"
#include "windowing/ui/trayicons.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTimer>

namespace zirbel {
namespace {

// How long after a media dialog opens libmpv starts loading.
constexpr int kEngineLoadDelayMs = 300;

} // namespace

// Members initialise in the header's declaration order, not this list's order. m_mixer is declared
// before m_masterVolume and m_engine before m_mci, and that is what makes their pointers and
// references valid here.
Player::Player(platform::FileLocations files, QString commandLine)
    : m_files(std::move(files))
    , m_commandLine(std::move(commandLine))
    , m_options(m_files.optionFile())
    , m_settings(std::make_unique<settings::SettingsModel>())
    , m_videoWindow(std::make_unique<VideoWindow>())
    , m_mainWindow(std::make_unique<MainWindow>())
    , m_playlist(std::make_unique<playlist::PlaylistModel>())
    , m_seek(std::make_unique<playback::SliderValue>())
    , m_volume(std::make_unique<playback::SliderValue>())
    , m_balance(std::make_unique<playback::SliderValue>())
    , m_mixer(std::make_unique<platform::MasterVolume>())
    , m_masterVolume(std::make_unique<MasterVolumeKeeper>(
          MasterVolumeKeeper::Needs{[mixer = m_mixer.get()] { return mixer->read(); },
                                    [mixer = m_mixer.get()](int value) {
                                        // The keeper holds the mixer's raw pointer. Declared after
                                        // m_mixer, the keeper is destroyed before the mixer.
                                        return mixer->write(value);
                                    }}))
    , m_midi(std::make_unique<platform::MidiSynthesizer>())
    , m_engine(std::make_unique<platform::MpvEngine>())
    , m_mci(std::make_unique<platform::MciDevice>(*m_engine))
    , m_signals(std::make_unique<platform::TerminationSignals>())
{
    // The playlist window gets its role when it is made, the settings dialogs through dialogMade,
    // and lyric windows through connectLyricWindow.
    for (QWidget *window :
         std::initializer_list<QWidget *>{m_mainWindow.get(), m_videoWindow.get()})
        prepareWindow(*window);

    // Found once. The objects built below read these items through m_items or the items alias.
    m_items = menus::CommandItems::find(m_videoWindow.get());
    const menus::CommandItems &items = m_items;
    // The video hidden flag starts cleared.
    menus::setTag(items.hideplay, QStringLiteral("0"));
    // Every callback here runs later. The lyric and presence callbacks check their pointers, while
    // the tray-icon one relies on m_trayIcons, which is built further down, existing by the time
    // it runs.
    m_view = std::make_unique<WindowView>(
        WindowView::Windows{*m_mainWindow, *m_videoWindow, *m_settings,
                            [this] { return m_lyrics && m_lyrics->shown(); },
                            [this] {
                                if (m_lyrics)
                                    m_lyrics->reloadLyric();
                            },
                            [this] {
                                if (m_presence)
                                    m_presence->applyMainTaskbarButton();
                            },
                            [this] {
                                m_trayIcons->setTrayIcon(windowing::TrayIcons::Delete,
                                                         m_videoWindow.get(), {}, {});
                            },
                            [this] {
                                if (m_presence)
                                    m_presence->addVideoTrayIcon();
                            },
                            [this] {
                                if (m_presence)
                                    m_presence->applyMainTaskbarButton();
                            }},
        *m_mci, items.percentsize);
    // Volume changes go through the keeper, so the first one reads the system volume first and the
    // exit can give it back.
    m_playback = std::make_unique<playback::Playback>(playback::Playback::Needs{
        *m_mci, *m_playlist, items, *m_view, *m_seek, *m_volume, *m_balance, m_display,
        *m_videoWindow->positionTimer, [keeper = m_masterVolume.get()](int value) {
            return keeper->write(value);
        }});
    m_displays = std::make_unique<playback::Displays>(
        playback::Displays::Needs{*m_playlist, *m_playback, items, *m_view, *m_seek, m_display,
                                  *m_videoWindow->positionTimer, [settings = m_settings.get()] {
                                      return settings->scrollTitle();
                                  }});
    // The last callback dereferences m_popups and m_lyrics unchecked, so both must exist by the
    // time the exit runs. They are built further down in this constructor.
    m_exit = std::make_unique<ExitProcedure>(
        ExitProcedure::Needs{*m_mci, *m_playlist, *m_playback, *m_seek, *m_volume, m_display,
                             *m_mainWindow, m_options, m_files.listFile(), *m_masterVolume, [this] {
                                 m_popups->destroy();
                                 // The lyric window's close saves the association list.
                                 if (m_lyrics->shown())
                                     m_lyrics->lyricquit();
                             }});
    m_stacking = std::make_unique<windowing::Stacking>();
    m_trayIcons = std::make_unique<windowing::TrayIcons>();
    // The path callback gives an empty string for an empty playlist. The clock callback formats
    // the seek slider's value.
    m_lyrics = std::make_unique<LyricCommands>(LyricCommands::Needs{
        m_files.lyricFile(), m_options,
        [playlist = m_playlist.get()] {
            return playlist->isEmpty() ? QString() : playlist->currentPath();
        },
        [seek = m_seek.get()] { return playback::clockText(seek->value()); }, *m_stacking,
        *m_trayIcons, items.showlyric, [main = m_mainWindow.get()] { return main->windowIcon(); },
        lyrics::LyricSearch{
            lyrics::sharedLyricFolders(
                QDir::homePath(), QStandardPaths::writableLocation(QStandardPaths::MusicLocation)),
            &tags::readEmbeddedLyric},
        [] {
            return QSystemTrayIcon::isSystemTrayAvailable();
        }});
    // Lyric windows are made on demand, so each one is wired as it appears.
    connect(m_lyrics.get(), &LyricCommands::windowCreated, this, &Player::connectLyricWindow);
    // buildSettings comes before buildPopupMenus because MainTray's Needs dereferences m_presence
    // when it is built.
    buildStacking();
    buildSettings();
    m_listCommands = std::make_unique<ListCommands>(
        *m_playlist, [playback = m_playback.get()] { playback->stopAndReset(); },
        [video = m_videoWindow.get()]() -> QFileDialog & { return *video->fileDialog(); },
        *m_mainWindow, *m_stacking);
    // One flag shared by AddMediaCommands and SearchCommands, so a cancel reaches whichever scan
    // runs.
    m_scanFlag = std::make_unique<playlist::ScanFlag>();
    m_addMedia = std::make_unique<playlist::AddMediaCommands>(playlist::AddMediaCommands::Needs{
        *m_playlist, [playback = m_playback.get()](int i) { playback->playItem(i); },
        [video = m_videoWindow.get(), engine = m_engine.get()]() -> QFileDialog & {
            // Media are about to be chosen: libmpv loads while the user looks, once the
            // dialog stands (its own loads would wait for libmpv's).
            QTimer::singleShot(kEngineLoadDelayMs, engine, &platform::MpvEngine::loadLibrary);
            // The dialog is returned at once. The engine, as the timer's context object, drops the
            // pending load if it is destroyed first.
            return *video->fileDialog();
        },
        *m_mainWindow, *m_stacking, *m_scanFlag,
        [this] {
            // The entry is selected only in a playlist window that already exists. This callback
            // never makes one.
            if (m_playlistWindow)
                m_playlistWindow->selectEntry(m_playlist->currentIndex());
        }});
    m_addMedia->connectItems(m_videoWindow.get());
    // Drops on the picture take the same path as any other drop on the player.
    connect(m_videoWindow.get(), &VideoWindow::droppedOnPicture, this,
            [this](QDropEvent *event) { m_addMedia->dropOnPlayer(*event->mimeData()); });
    // The window callback goes through playlistWindow(), so the first command that needs the
    // window makes it.
    m_playlistCommands =
        std::make_unique<playlist::PlaylistCommands>(playlist::PlaylistCommands::Needs{
            *m_playlist, [this]() -> PlaylistWindow & { return playlistWindow(); }, *m_addMedia,
            [playback = m_playback.get()](int i) { playback->playItem(i); },
            [playback = m_playback.get()] { playback->stopAndReset(); },
            [this] { m_listCommands->saveListAs(); }, [this] { m_listCommands->clearPlaylist(); },
            *m_stacking, [this](QPoint at) { m_videoWindow->file->popup(at); },
            [this] {
                toggleMainWindow();
            }});
    m_playlistCommands->connectItems(m_videoWindow.get());
    // SearchCommands gets the same scan flag as AddMediaCommands, and the scope is read from the
    // settings each time through searchScope().
    m_search = std::make_unique<playlist::SearchCommands>(playlist::SearchCommands::Needs{
        *m_playlist,
        [playback = m_playback.get()](int i) { playback->playItem(i); },
        *m_mainWindow,
        *m_stacking,
        *m_scanFlag,
        m_items.diskfind,
        [this] { return searchScope(); },
        [] { return localDrives(); },
        [] { return pseudoMountPoints(); },
        [this] {
            if (m_playlistWindow)
                m_playlistWindow->selectEntry(m_playlist->currentIndex());
        },
        {}});
    m_search->connectItems(m_videoWindow.get());
    m_mediaFiles = std::make_unique<playlist::MediaFileCommands>(playlist::MediaFileCommands::Needs{
        *m_playlist, [this]() -> PlaylistWindow & { return playlistWindow(); },
        [video = m_videoWindow.get()]() -> QFileDialog & { return *video->fileDialog(); },
        *m_mainWindow, *m_stacking, [playback = m_playback.get()] { playback->stopAndReset(); },
        [playback = m_playback.get()] { playback->next(); },
        [playback = m_playback.get()] { playback->play(); },
        [this](const QString &oldName, const QString &newName) {
            // A renamed file is renamed in both scroll texts too, so the scrolling title does not
            // keep showing the old name.
            m_display.scrollText.replace(oldName, newName);
            m_display.fullScrollText.replace(oldName, newName);
        }});
    m_mediaFiles->connectItems(m_videoWindow.get());
    // TagCommands can release the current medium and resume it afterwards through playback.
    m_tags = std::make_unique<TagCommands>(TagCommands::Needs{
        [this] { return m_playlist->isEmpty(); }, [this] { return m_playlist->currentPath(); },
        [this] { m_playback->releaseMedium(); }, [this] { m_playback->resumeMedium(); },
        *m_stacking});
    m_tags->connectItems(*m_videoWindow);
    // Media info asked for from the playlist opens the tag editor.
    connect(m_playlistCommands.get(), &playlist::PlaylistCommands::mediaInfoRequested, m_tags.get(),
            &TagCommands::openFor);
    m_sliders = std::make_unique<playback::SliderHandlers>(*m_playback);
    // Must come before WindowKeys, whose Needs dereferences m_popups.
    buildPopupMenus();
    m_keys = std::make_unique<menus::WindowKeys>(menus::WindowKeys::Needs{
        *m_videoWindow, m_items, *m_videoWindow->file, *m_popups, *m_mainWindow,
        [this] { return m_mainWindow->fileMenuPlace(); },
        [this] { return m_mainWindow->listMenuPlace(true); }, [this] { m_exit->run(); },
        [this](int key) {
            m_playback->sliderKeyUp(key);
        }});
    // buildMediaControl connects to m_lyrics at once, and connectCommands builds m_videoCommands.
    // Each needs what the lines above built.
    connectSynthesizer();
    connectSoundOutput();
    buildMediaControl();
    connectCommands();
    m_mainCommands = std::make_unique<MainWindowCommands>(MainWindowCommands::Needs{
        *m_mainWindow, *m_videoWindow, *m_videoWindow->file, *m_videoWindow->opensel,
        [this](QPoint at) { m_popups->showListMenu(at); },
        [this] { return m_presence->minimiseKeepsWindowOnTaskbar(); }, [this] { cycleSkin(); },
        [this] { m_exit->run(); }, [this] { m_playback->stopCommand(); },
        [this] {
            m_addMedia->addMediaFiles(QStringLiteral("打开媒体文件"), playlist::AddFiles::Open);
        },
        [this](int mode) { m_playback->choosePlayMode(mode); },
        [this](int label) { m_displays->labelClicked(label); },
        [this] {
            // Any flag value other than "0" counts as shown. Without a playlist window there is no
            // menu to count.
            return m_playlistWindow && m_playlistWindow->menuShownFlag != QLatin1String("0");
        },
        [this] {
            if (m_playlistWindow)
                m_playlistWindow->menuShownFlag = QStringLiteral("0");
        },
        [this] { return m_settings->autoHide(); }, [this] { return m_settings->autoHideStrip(); },
        *m_videoWindow->refreshTimer,
        [this](const QMimeData &dropped) { m_addMedia->dropOnPlayer(dropped); },
        [this](int key, bool altAlone) {
            m_keys->handleKeyUp(m_mainWindow.get(), key, altAlone);
        }});
    // Slot 0 is seek, 1 is volume and 2 is balance. This must match the order of the main window's
    // sliders array, since linkSlider gets the same index i for both.
    const std::array<playback::SliderValue *, 3> models{m_seek.get(), m_volume.get(),
                                                        m_balance.get()};
    for (int i = 0; i < 3; ++i)
        linkSlider(*m_mainWindow->sliders[size_t(i)], i, *models[size_t(i)], *m_sliders);
    // The main window and the video surface pass their keys to the handler for their own window.
    m_keys->watch(m_mainWindow.get(), m_mainWindow.get());
    m_keys->watch(m_videoWindow->videoSurface, m_videoWindow.get());
}

// Defined here, where every owned type is complete. Members are destroyed in reverse declaration
// order, so m_engine goes before m_midi.
Player::~Player() = default;

void Player::connectSynthesizer()
{
    // The engine keeps this pointer. m_midi is declared before m_engine, so it outlives it.
    m_engine->setSynthesizer(m_midi.get());
    // A MIDI file that cannot sound for want of a soundfont is removed like any medium that
    // does not open; the user is told once why, after the command has ended.
    connect(
        m_engine.get(), &platform::MpvEngine::synthesizerFailed, this,
        [this](const QString &message) {
            // The flag is never cleared, so the message shows at most once per run, however many
            // MIDI files fail.
            if (m_midiErrorShown)
                return;
            m_midiErrorShown = true;
            QMessageBox box(QMessageBox::Warning, QStringLiteral("Zirbel"), message,
                            QMessageBox::Ok, m_mainWindow.get());
            // Opening the box through the stacking lets the topmost band give way while the box is
            // open.
            m_stacking->modal([&box] { return box.exec(); });
        },
        Qt::QueuedConnection);
}

void Player::connectSoundOutput()
{
    // A sound server that went away and came back starts with a volume of its own: the
    // master volume follows the volume slider again, as after a Play.
    connect(m_engine.get(), &platform::MpvEngine::soundOutputBack, this,
            [this] { m_masterVolume->write(m_volume->value()); });
}

void Player::buildMediaControl()
{
    // A file opened through MPRIS replaces the whole list and plays its first entry.
    m_mpris = std::make_unique<shell::MprisService>(shell::MediaControl::Needs{
        *m_playback, menus::findItem(m_videoWindow.get(), QStringLiteral("quit")),
        [this] { m_mainTray->raiseMainWindow(); },
        [this](const QString &path) { replaceListAndPlay(*m_playlist, *m_playback, path); },
        // The lines the lyric window shows are the current medium's only while it is shown:
        // Play reloads them then.
        [this] {
            return m_lyrics->shown() ? m_lyrics->lineTexts() : QStringList();
        }});
    // A reloaded lyric tells the MPRIS service that its lines changed.
    connect(m_lyrics.get(), &LyricCommands::lyricReloaded, this,
            [this] { m_mpris->control().lyricChanged(); });
}

void Player::buildSettings()
{
    // The flags are read as strings: "1" for a hidden main window or hidden video, and "0" for the
    // video status.
    m_presence = std::make_unique<shell::Presence>(shell::Presence::Needs{
        *m_settings, *m_mainWindow, *m_videoWindow, *m_trayIcons, m_options,
        [this] { return m_mainWindow->hiddenFlag == QLatin1String("1"); },
        [this] { return menus::tag(m_items.hideplay) == QLatin1String("1"); },
        [this] { return m_playback->videoStatus() == QLatin1String("0"); },
        [] {
            return QSystemTrayIcon::isSystemTrayAvailable();
        }});
    m_settingsCommands = std::make_unique<shell::SettingsCommands>(shell::SettingsCommands::Needs{
        *m_settings, m_options,
        [files = &m_files](const QString &name) { return files->skinsEntry(name); }, *m_mainWindow,
        *m_videoWindow, m_items.ontop, *m_stacking, *m_presence,
        [this](const QString &skin) {
            // The name is set first, since loadSkin works from the main window's skinName.
            m_mainWindow->skinName = skin;
            loadSkin();
        },
        [this](int flag) { registerTypes(flag); },
        [] {
            platform::AssociationStore::forUser().refresh();
        }});
    m_settingsCommands->connectItems(m_videoWindow.get());
    // Dialogs made later get their window role too.
    connect(m_settingsCommands.get(), &shell::SettingsCommands::dialogMade, this,
            [this](QWidget *dialog) { prepareWindow(*dialog); });
}

void Player::connectCommands()
{
    playback::connectTransportCommands(*m_videoWindow, *m_playback, *m_displays);
    m_listCommands->connectItems(*m_videoWindow);
    m_lyrics->connectItems(*m_videoWindow);
    m_videoCommands = std::make_unique<playback::VideoCommands>(playback::VideoCommands::Needs{
        *m_videoWindow,
        *m_mci,
        m_items,
        *m_view,
        *m_settings,
        [this](const QString &tip) { m_mainWindow->buttons[2]->setToolTip(tip); },
        [this] { m_presence->applyMainTaskbarButton(); },
        [this] { m_stacking->restoreTopmost(); },
        [this](bool on) { m_options.writeBool(option::KeepProportions, on); },
        [this](bool on) { m_options.writeInt(option::Check[1], on ? 1 : 0); },
        [this] { m_popups->showMainPopup(); },
        [this] { toggleMainWindow(); },
    });
    // The quit item, the main window's exit request and WindowKeys' exit key all run the same exit
    // procedure.
    menus::onItem(m_videoWindow.get(), QStringLiteral("quit"), this, [this] { m_exit->run(); });

    connect(m_mainWindow.get(), &MainWindow::exitRequested, this, [this] { m_exit->run(); });
    // The end of a desktop session closes the main window like any other close.
    connect(m_signals.get(), &platform::TerminationSignals::terminationRequested,
            m_mainWindow.get(), &QWidget::close);
}

// The windows of the topmost band, each with the setting that puts it there.
void Player::buildStacking()
{
    // A lookup that finds no item counts as unchecked.
    const auto checked = [this](const QString &name) {
        QAction *item = menus::findItem(m_playlistWindow.get(), name);
        return item && item->isChecked();
    };
    m_stacking->add({[this] { return m_mainWindow.get(); },
                     [this] {
                         return m_settings->mainAlwaysOnTop();
                     }});
    m_stacking->add({[this] { return m_videoWindow.get(); },
                     [this] {
                         return m_settings->videoAlwaysOnTop();
                     }});
    // The window callback gives null until the playlist window has been made.
    m_stacking->add({[this] { return m_playlistWindow.get(); },
                     [checked] {
                         return checked(QStringLiteral("listOnTop"));
                     }});
    // No lyric window, or no lyrictop item in its menu, keeps it out of the topmost band.
    m_stacking->add({[this]() -> QWidget * { return m_lyrics->existing(); },
                     [this] {
                         LyricWindow *window = m_lyrics->existing();
                         QAction *item =
                             window ? menus::findItem(window->lyricMenu, QStringLiteral("lyrictop"))
                                    : nullptr;
                         return item && item->isChecked();
                     }});
}

// The lyric window passes its keys, double-clicks and its menu square on to the player.
void Player::connectLyricWindow(LyricWindow *window)
{
    // Each new lyric window gets the same role and key handling as the other windows.
    prepareWindow(*window);
    m_keys->watch(window, window);
    connect(window, &LyricWindow::mainPopupRequested, this, [this] { m_popups->showMainPopup(); });
    connect(window, &LyricWindow::toggleMainWindowRequested, this, &Player::toggleMainWindow);
    connect(window, &LyricWindow::filesDropped, this, [this](const QList<QUrl> &urls) {
        // Dropped URLs are wrapped in mime data so they take the same add path as drops on the
        // player.
        QMimeData dropped;
        dropped.setUrls(urls);
        m_addMedia->dropOnPlayer(dropped);
    });
}

// The disk search's scope as the settings give it now.
playlist::SearchScope Player::searchScope() const
{
    using Kind = playlist::SearchScope::Kind;
    // With one drive chosen, the all-drives text selects AllDrives and any other text selects that
    // drive. Every other scope searches the folder list.
    if (m_settings->searchScope() == settings::SettingsModel::SearchScope::OneDrive) {
        const QString drive = m_settings->searchDrive();
        return {drive == allDrivesText() ? Kind::AllDrives : Kind::Drive, drive};
    }
    return {Kind::Folders, m_settings->searchFolders()};
}

void Player::toggleMainWindow()
{
    // The taskbar button is applied again after the toggle.
    menus::toggleMainWindow(*m_mainWindow, m_mainWindow->hiddenFlag,
                            [this] { m_presence->applyMainTaskbarButton(); });
}

void Player::buildPopupMenus()
{
    // Going through playlistWindow(), the menu-shown callback makes the playlist window if none
    // exists yet.
    m_popups = std::make_unique<menus::PopupMenus>(menus::PopupMenus::Needs{
        *m_videoWindow, [this] { return m_playlist->count(); },
        [this] { return m_playlist->currentIndex(); },
        [this](int i) { return playlist::PlaylistModel::displayEntry(i, m_playlist->path(i)); },
        [this] { return m_settings->entriesPerColumn(); },
        [this] { return m_settings->numberListMenuColumns(); },
        // The menu-shown flag lives in the playlist window's tag.
        [this] { playlistWindow().menuShownFlag = QStringLiteral("1"); },
        [this](int i) {
            m_playback->playItem(i);
        }});
    m_mainTray = std::make_unique<shell::MainTray>(
        shell::MainTray::Needs{*m_trayIcons, *m_mainWindow, *m_presence, [this] {
                                   m_popups->showMainPopup();
                               }});
    // Only the video window's tray messages are handled. m_videoCommands is built later, in
    // connectCommands, so earlier messages are dropped.
    connect(m_trayIcons.get(), &windowing::TrayIcons::message, this,
            [this](QWidget *window, int message) {
                if (window == m_videoWindow.get() && m_videoCommands)
                    m_videoCommands->trayMessage(message);
            });
}

void Player::prepareWindow(QWidget &window)
{
    // Each window carries its name as its X window role, which window-system tools and the
    // tests find it by.
    window.setWindowRole(window.objectName());
}

PlaylistWindow &Player::playlistWindow()
{
    // The window is made and wired once. Later calls return the same window.
    if (m_playlistWindow)
        return *m_playlistWindow;
    m_playlistWindow = std::make_unique<PlaylistWindow>(*m_playlist);
    prepareWindow(*m_playlistWindow);
    // The commands and the key watches are attached only now that the window exists.
    m_playlistCommands->attach(*m_playlistWindow);
    m_mediaFiles->attach(*m_playlistWindow);
    m_keys->watch(m_playlistWindow->displayList, m_playlistWindow.get());
    m_keys->watch(m_playlistWindow->statusStrip, m_playlistWindow.get());
    return *m_playlistWindow;
}

} // namespace zirbel
