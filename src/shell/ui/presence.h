#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace zirbel {
class OptionFile;
}
namespace zirbel::settings {
class SettingsModel;
}

namespace zirbel::windowing {
class TrayIcons;
} // namespace zirbel::windowing

namespace zirbel::shell {

struct PresenceRule;

// Where the main window and the video window show: a taskbar button, a notification-area
// icon, both or neither, each chosen by a presence option of the settings (0..3 the main
// window's, 4..7 the video window's), which the settings dialog's display page shows.
// option.ini keeps the choice.
class Presence : public QObject
{
    Q_OBJECT
public:
    struct Needs
    {
        settings::SettingsModel &settings;
        QWidget &mainWindow;
        QWidget &videoWindow;
        windowing::TrayIcons &trayIcons;
        const OptionFile &options;
        // The main window hidden flag and the video hidden flag are "1".
        std::function<bool()> mainHidden;
        std::function<bool()> videoHidden;
        // The video status is "0": the current medium has a picture.
        std::function<bool()> videoHasPicture;
        // Whether the desktop has a notification area.
        std::function<bool()> trayAvailable;
    };

    explicit Presence(Needs needs);

    // Applies one option (0..7), then stores the chosen option of each window.
    void applyPresence(int option);
    // Chooses the stored option of each window and applies it: whenever a window comes
    // back into view.
    void applyMainTaskbarButton();
    // Every presence is taken away (options 3 and 7) and the stored options applied
    // again, with the icons chosen now.
    void reapplyAll();
    // A medium with a picture opened: the video window's icon where its selected option
    // asks for one, also while the window itself stays hidden.
    void addVideoTrayIcon();

    // The main window's minimise button only minimises where the window keeps its
    // taskbar button; elsewhere it hides the window.
    bool minimiseKeepsWindowOnTaskbar() const;

private:
    void applyTrayIcon(const PresenceRule &rule, QWidget &window);

    Needs m_needs;
};

} // namespace zirbel::shell
