#include "app/player.h"

#include "app/savedstate.h"
#include "app/windowview.h"
#include "lyrics/ui/lyricwindow.h"
#include "menus/commanditems.h"
#include "menus/ui/menubuilder.h"
#include "platform/mastervolume.h"
#include "platform/mcidevice.h"
#include "platform/mpvengine.h"
#include "platform/objectnames.h"
#include "platform/terminationsignals.h"
#include "platform/units.h"
#include "playback/playback.h"
#include "playback/slidervalue.h"
#include "playback/ui/videowindow.h"
#include "playlist/playlistmodel.h"
#include "playlist/ui/playlistwindow.h"
#include "shell/ui/settingsdialog.h"
#include "skin/ui/mainwindow.h"
#include "tags/ui/tageditor.h"

#include <QAction>
#include <QCoreApplication>
#include <QTimer>

namespace zirbel {

Player::Player(QString programFolder, QString commandLine)
    : m_programFolder(std::move(programFolder))
    , m_commandLine(std::move(commandLine))
    , m_options(OptionFile::inFolder(m_programFolder))
    , m_form3(std::make_unique<SettingsDialog>())
    , m_form2(std::make_unique<VideoWindow>())
    , m_form4(std::make_unique<PlaylistWindow>())
    , m_form5(std::make_unique<TagEditor>())
    , m_form6(std::make_unique<LyricWindow>())
    , m_form1(std::make_unique<MainWindow>())
    , m_playlist(std::make_unique<playlist::PlaylistModel>())
    , m_seek(std::make_unique<playback::SliderValue>())
    , m_volume(std::make_unique<playback::SliderValue>())
    , m_balance(std::make_unique<playback::SliderValue>())
    , m_mixer(std::make_unique<platform::MasterVolume>())
    , m_engine(std::make_unique<platform::MpvEngine>())
    , m_mci(std::make_unique<platform::MciDevice>(*m_engine))
    , m_signals(std::make_unique<platform::TerminationSignals>())
{
    const menus::CommandItems items = menus::CommandItems::find(m_form2.get());
    // The video hidden flag starts cleared.
    menus::setTag(items.hideplay, QStringLiteral("0"));
    m_view = std::make_unique<WindowView>(
        WindowView::Windows{*m_form1, *m_form2, *m_form6, *m_form3}, *m_mci, items.percentsize);
    m_playback = std::make_unique<playback::Playback>(playback::Playback::Parts{
        *m_mci, *m_playlist, items, *m_view, *m_seek, *m_volume, *m_balance, m_display,
        *m_form2->Timer1, [mixer = m_mixer.get()](int value) {
            return mixer->write(value);
        }});
    connectCommands();
}

Player::~Player() = default;

void Player::connectCommands()
{
    const auto onItem = [this](const QString &name, auto command) {
        if (QAction *item = menus::findItem(m_form2.get(), name))
            connect(item, &QAction::triggered, this, command);
    };
    playback::Playback *pb = m_playback.get();
    onItem(QStringLiteral("play"), [pb] { pb->play(); });
    onItem(QStringLiteral("pause"), [pb] { pb->pause(); });
    onItem(QStringLiteral("prew"), [pb] { pb->forward(); });
    onItem(QStringLiteral("back"), [pb] { pb->back(); });
    onItem(QStringLiteral("up"), [pb] { pb->previous(); });
    onItem(QStringLiteral("down"), [pb] { pb->next(); });
    for (int i = 0; i < 4; ++i)
        onItem(platform::arrayName("lround", i), [pb, i] { pb->choosePlayMode(i); });
    onItem(QStringLiteral("quit"), [this] { exitProcedure(); });

    connect(m_form2->Timer1, &QTimer::timeout, pb, &playback::Playback::positionTick);
    // The picture follows the window; the medium is told where to draw.
    connect(m_form2.get(), &VideoWindow::resized, this, [this] {
        m_mci->mciSendString(QStringLiteral("put Movie destination") + m_view->destinationSuffix());
    });
    connect(m_form1.get(), &MainWindow::exitRequested, this, &Player::exitProcedure);
    // The end of a desktop session closes the main window like any other close.
    connect(m_signals.get(), &platform::TerminationSignals::terminationRequested, m_form1.get(),
            &QWidget::close);
}

void Player::exitProcedure()
{
    if (m_exiting)
        return;
    m_exiting = true;

    m_mci->mciSendString(QStringLiteral("stop Movie"));
    m_mci->mciSendString(QStringLiteral("close Movie"));
    writeLastList(m_programFolder + QStringLiteral("list.m3u"), m_playlist->paths());
    // Only a volume that was read at start-up is given back: a failed read must never
    // mute the system at exit.
    if (m_savedMasterVolume)
        m_mixer->write(*m_savedMasterVolume);

    SavedState state;
    state.index = m_playlist->currentIndex();
    state.time = m_seek->value();
    state.max = m_seek->max();
    state.volume = m_volume->value();
    state.playMode = m_playback->playMode();
    state.timeMode = m_display.timeMode;
    const QPoint place = m_form1->pos();
    state.left = platform::pixelsToTwips(place.x(), 1440.0 / m_form1->logicalDpiX());
    state.top = platform::pixelsToTwips(place.y(), 1440.0 / m_form1->logicalDpiY());
    writeSavedState(m_options, state);

    QCoreApplication::exit(0);
}

} // namespace zirbel
