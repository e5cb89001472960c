#pragma once

#include "app/optionfile.h"

#include <QObject>
#include <QString>

#include <memory>

namespace zirbel {

class MainWindow;
class VideoWindow;
class SettingsDialog;
class PlaylistWindow;
class TagEditor;
class LyricWindow;

namespace platform {
class TerminationSignals;
}

// Builds the windows, wires them together and runs start-up and the exit procedure.
// The windows live, hidden or shown, until the process ends.
class Player : public QObject
{
    Q_OBJECT
public:
    // programFolder ends in "/"; commandLine is the one path given to the program
    // (quoted or not), or empty.
    Player(QString programFolder, QString commandLine);
    ~Player() override;

    // The main window's load procedure: restores the settings and shows the player.
    void start();

    // The one exit procedure, whatever closed the main window.
    void exitProcedure();

    MainWindow &mainWindow() const { return *m_form1; }
    SettingsDialog &settingsDialog() const { return *m_form3; }

private:
    QString m_programFolder;
    QString m_commandLine;
    OptionFile m_options;
    std::unique_ptr<SettingsDialog> m_form3;
    std::unique_ptr<VideoWindow> m_form2;
    std::unique_ptr<PlaylistWindow> m_form4;
    std::unique_ptr<TagEditor> m_form5;
    std::unique_ptr<LyricWindow> m_form6;
    std::unique_ptr<MainWindow> m_form1;
    std::unique_ptr<platform::TerminationSignals> m_signals;
};

} // namespace zirbel
