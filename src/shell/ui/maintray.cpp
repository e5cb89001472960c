/*
 * Turns mouse messages from the main window's tray icon into showing that window or popping up its
 * menu, and brings the main window back to the front when asked.
 */
#include "shell/ui/maintray.h"

#include "shell/ui/presence.h"
#include "skin/ui/mainwindow.h"
#include "windowing/ui/trayicons.h"

namespace zirbel::shell {

MainTray::MainTray(Needs needs, QObject *parent)
    : QObject(parent)
    , m_needs(std::move(needs))
{
    connect(&m_needs.trayIcons, &windowing::TrayIcons::message, this,
            [this](QWidget *window, int message) {
                // TrayIcons reports the icons of every window; only those of the main window are
                // handled here.
                if (window == &m_needs.mainWindow)
                    trayMessage(message);
            });
}

void MainTray::trayMessage(int message)
{
    switch (message) {
    case windowing::TrayIcons::LeftUp:
        m_needs.mainWindow.showNormal();
        m_needs.mainWindow.hiddenFlag = QStringLiteral("0");
        // This runs after showNormal, because Presence changes a taskbar button only while the
        // window is on show.
        m_needs.presence.applyMainTaskbarButton();
        break;
    case windowing::TrayIcons::RightUp:
        m_needs.showMainPopup();
        break;
    default:
        break;
    }
}

void MainTray::raiseMainWindow()
{
    MainWindow &main = m_needs.mainWindow;
    main.hiddenFlag = QStringLiteral("0");
    main.showNormal();
    main.raise();
    main.activateWindow();
    // The same order holds here: the window is shown before its taskbar button is applied again.
    m_needs.presence.applyMainTaskbarButton();
}

} // namespace zirbel::shell
