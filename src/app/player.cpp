#include "app/player.h"

#include "app/startup.h"
#include "lyrics/ui/lyricwindow.h"
#include "platform/terminationsignals.h"
#include "playback/ui/videowindow.h"
#include "playlist/ui/playlistwindow.h"
#include "shell/ui/settingsdialog.h"
#include "skin/ui/mainwindow.h"
#include "tags/ui/tageditor.h"

#include <QCoreApplication>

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
    , m_signals(std::make_unique<platform::TerminationSignals>())
{
    connect(m_form1.get(), &MainWindow::exitRequested, this, &Player::exitProcedure);
    // The end of a desktop session closes the main window like any other close.
    connect(m_signals.get(), &platform::TerminationSignals::terminationRequested, m_form1.get(),
            &QWidget::close);
}

Player::~Player() = default;

void Player::start()
{
    readCheckBoxesAndTexts(m_options, *m_form3);
    for (QWidget *slider : m_form1->bar1)
        slider->setVisible(true);
    m_form1->show();
}

void Player::exitProcedure()
{
    QCoreApplication::exit(0);
}

} // namespace zirbel
