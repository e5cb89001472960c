#include "app/exitprocedure.h"
#include "app/filetypeassociation.h"
#include "app/instancehandoff.h"
#include "app/mastervolumekeeper.h"
#include "app/player.h"
#include "app/replacelist.h"
#include "app/savedstate.h"
#include "app/startfile.h"
#include "menus/ui/menubuilder.h"
#include "platform/associations.h"
#include "platform/files.h"
#include "platform/mediatypes.h"
#include "platform/mpvengine.h"
#include "platform/units.h"
#include "playback/clocktext.h"
#include "playback/displays.h"
#include "playback/displaystate.h"
#include "playback/playback.h"
#include "playback/slidervalue.h"
#include "playback/ui/videowindow.h"
#include "playlist/listfile.h"
#include "playlist/playlistmodel.h"
#include "settings/optionfile.h"
#include "settings/settingsmodel.h"
#include "shell/mprisservice.h"
#include "shell/ui/maintray.h"
#include "shell/ui/presence.h"
#include "shell/ui/settingscommands.h"
#include "skin/skinfile.h"
#include "skin/skinsfolder.h"
#include "skin/ui/bar.h"
#include "skin/ui/mainwindow.h"
#include "windowing/ui/stacking.h"
#include "windowing/ui/trayicons.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QScreen>

namespace zirbel {

// The main window's load procedure, step by step. Each step stands on its own: one that
// cannot be done is skipped and the next one runs.
bool Player::start()
{
    settings::SettingsModel &settings = *m_settings;
    MainWindow &main = *m_mainWindow;

    // The main window is frameless from its creation. The settings come first: every
    // setting the steps below apply is read here.
    settings.load(m_options);
    if (settings.videoAlwaysOnTop()) {
        if (QAction *ontop = menus::findItem(m_videoWindow.get(), QStringLiteral("ontop")))
            ontop->setChecked(true);
    }
    m_startFile = startFileFromCommandLine(m_commandLine);
    // A running player takes this start over.
    m_handOff = std::make_unique<InstanceHandOff>(InstanceHandOff::Needs{
        [this] { m_mainTray->raiseMainWindow(); },
        [this](const QString &path) { replaceListAndPlay(*m_playlist, *m_playback, path); },
        [this] {
            for (QWidget *window : {static_cast<QWidget *>(m_mainWindow.get()),
                                    static_cast<QWidget *>(m_videoWindow.get())})
                m_trayIcons->setTrayIcon(windowing::TrayIcons::Delete, window, {}, {});
        }});
    if (!m_handOff->start(m_startFile, settings.severalInstances()))
        return false;

    main.maskPicture->setVisible(false);
    main.maskPicture->move(0, 0);
    main.skinLoaded = QStringLiteral("0");

    for (const char *name : {"pwindow", "showlyric"}) {
        if (QAction *item = menus::findItem(m_videoWindow.get(), QLatin1String(name)))
            item->setVisible(false);
    }
    main.buttons[2]->setEnabled(false);

    // Stacking: the always-on-top band of each window, without recreating it.
    windowing::setStaysOnTop(main, settings.mainAlwaysOnTop());
    if (settings.videoAlwaysOnTop())
        windowing::setStaysOnTop(*m_videoWindow, true);

    m_volume->setMax(65535);
    // Without a stored volume (a new option.ini) the player starts at the system's own
    // level: a missing key reads "0", which the first Play would make the master volume,
    // muting every program. With one, the sound server is not asked before the first Play.
    int volume = 65535;
    if (m_options.contains(option::Volume))
        m_options.readInt(option::Volume, volume);
    else
        volume = m_masterVolume->readAtStart().value_or(65535);
    m_volume->setValue(volume);
    m_balance->setMax(2100);
    m_balance->setValue(1050);

    int playMode = m_playback->playMode();
    m_options.readInt(option::PlayMode, playMode);

    fillPlaylist();
    m_playlist->removeDuplicates();
    const bool savedEntryShown = restorePosition(
        m_options, !m_startFile.isEmpty(), settings.savePositionAtExit(), *m_playlist, *m_seek);

    m_options.readInt(option::TimeMode, m_display.timeMode);
    main.setLabelText(0, m_display.timeMode == 0
                             ? playback::clockText(m_seek->value())
                             : QLatin1Char('-') +
                                   playback::clockText(qint64(m_seek->max()) - m_seek->value()));
    main.setLabelText(
        2, QStringLiteral("%1 / %2").arg(m_playlist->currentIndex() + 1).arg(m_playlist->count()));

    // The skins folders fill the skin list and the icon list.
    const skin::SkinsFolder skins = skin::listSkinsFolders(m_files.skinsFolders());
    settings.setSkins(skins.skins);

    main.skinName = m_options.read(option::SkinLogo);
    // The play-mode button keeps the restored mode; the skin load shows it.
    main.setPlayMode(playMode);
    loadSkin();
    for (int t = 0; t < skins.skins.size(); ++t) {
        if (skins.skins[t].toUpper() == main.skinName.toUpper()) {
            m_options.write(option::SkinLogo, main.skinName);
            m_options.writeInt(option::SkinIndex, t);
            break;
        }
    }

    // An icon stored past the icon list's end is the first one.
    settings.setIcons(skins.icons);
    for (int k = 0; k < settings::SettingsModel::kIcons; ++k)
        m_settingsCommands->applyIcon(k, settings.icon(settings::SettingsModel::Icon(k)));

    // Where the windows show: taskbar, notification area, both or neither.
    m_presence->applyPresence(settings.mainPresence());
    m_presence->applyPresence(settings.videoPresence());
    bool proportional = false;
    if (m_options.readBool(option::KeepProportions, proportional)) {
        if (QAction *item = menus::findItem(m_videoWindow.get(), QStringLiteral("percentsize")))
            item->setChecked(proportional);
    }
    // Registered again at every start when asked: a user can repair associations that
    // another program took.
    if (settings.registerTypesAtStart())
        registerTypes(registeredTypes(m_options).isEmpty() ? 0 : 1);

    // The window shows before the medium opens, which waits for libmpv: the saved entry's
    // title and time come from the list and the saved state, as the open will show them
    // (its length replaced by the medium's own when the open answers).
    if (savedEntryShown)
        m_display.setTitle(m_playlist->currentPath(), m_seek->max());
    else if (!m_playlist->isEmpty())
        m_display.setOpeningTitle(m_playlist->currentPath());
    m_displays->showTitle();
    for (QWidget *slider : main.sliders)
        slider->setVisible(true);
    main.show();
    // The desktop's media controls find the player once it stands; without a session bus
    // it runs without them.
    m_mpris->start();

    // libmpv loads meanwhile on a thread of its own, so that the open waits for it as little as
    // possible. Not sooner: while that thread loads it, the dynamic loader keeps every other
    // load, a thread's first destructor and the session bus's start on this one waiting.
    if (!m_playlist->isEmpty())
        m_engine->loadLibrary();
    startPlayback();
    // The start file opens in an event loop of its own: a session's end that came before or
    // during the open has already run the exit procedure, whose request to end the event
    // loop is lost when the main one has not started yet. The process ends here instead.
    return !m_exit->ran();
}

void Player::registerTypes(int flag)
{
    const settings::SettingsModel &settings = *m_settings;
    TypeChoice choice;
    for (qsizetype i = 0; i < platform::associableExtensions().size(); ++i)
        choice.selected << settings.typeChosen(int(i));
    choice.iconFile = m_files.skinsEntry(settings.iconFile(settings::SettingsModel::FileTypeIcon));
    choice.programPath = QCoreApplication::applicationFilePath();
    zirbel::registerTypes(flag, m_options,
                          platform::AssociationStore::forUser(m_files.installedDesktopEntry()),
                          choice);
}

void Player::fillPlaylist()
{
    if (!m_startFile.isEmpty()) {
        if (platform::isListPath(m_startFile)) {
            QStringList paths;
            playlist::readListFile(m_startFile, paths);
            m_playlist->append(paths);
        } else {
            QString path = m_startFile;
            const QString expanded = platform::expandShortPath(path.remove(QChar(0)));
            if (!expanded.isEmpty())
                m_playlist->append({expanded});
        }
        return;
    }
    const QString last = m_files.listFile();
    if (m_settings->loadLastList() && platform::isOrdinaryFile(last)) {
        QStringList paths;
        playlist::readListFile(last, paths);
        m_playlist->append(paths);
    }
}

void Player::startPlayback()
{
    if (!m_startFile.isEmpty()) {
        m_playback->play();
    } else if (!m_playlist->isEmpty()) {
        m_playback->play();
        // Opened at the restored position and standing paused there.
        if (!m_settings->playAtStart())
            m_playback->pause();
    }
}

// The skin loader's steps that need no skin pictures: the play mode shown by its button
// and menu, and on the first load the window's saved place.
void Player::loadSkin()
{
    m_mainWindow->loadSkin(
        MainWindow::SkinLoad{m_files, m_settings->skins(),
                             [this] { m_playback->choosePlayMode(m_mainWindow->playMode()); },
                             [this] {
                                 // A place that cannot be read counts 0.
                                 double left = 0;
                                 double top = 0;
                                 if (!m_options.readReal(option::WindowLeft, left))
                                     left = 0;
                                 if (!m_options.readReal(option::WindowTop, top))
                                     top = 0;
                                 return QPointF(left, top);
                             }});
}

// The change-skin button: the next skin of the list after the stored position, back to
// the first after the last.
void Player::cycleSkin()
{
    const QStringList skins = m_settings->skins();
    int index = 0;
    if (!m_options.readInt(option::SkinIndex, index))
        index = 0;
    const int next = skin::nextSkinIndex(index, int(skins.size()));
    const QString name = skins.value(next);
    m_options.write(option::SkinLogo, name);
    m_options.writeInt(option::SkinIndex, next);
    m_mainWindow->skinName = name;
    loadSkin();
}

} // namespace zirbel
