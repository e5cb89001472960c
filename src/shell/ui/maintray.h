#pragma once

#include <QObject>

#include <functional>

namespace zirbel {
class MainWindow;
} // namespace zirbel

namespace zirbel::windowing {
class TrayIcons;
} // namespace zirbel::windowing

namespace zirbel::shell {

class Presence;

// The main window's way back onto the screen: a click on its notification-area icon
// brings it back and a right click pops up the main popup; a second start without a file
// brings it back too.
class MainTray : public QObject
{
    Q_OBJECT
public:
    struct Needs
    {
        windowing::TrayIcons &trayIcons;
        MainWindow &mainWindow;
        Presence &presence;
        std::function<void()> showMainPopup;
    };

    explicit MainTray(Needs needs, QObject *parent = nullptr);

    // A mouse message of the main window's icon.
    void trayMessage(int message);
    // The main window back in its normal state, raised and active.
    void raiseMainWindow();

private:
    Needs m_needs;
};

} // namespace zirbel::shell
