#pragma once

#include "menus/commanditems.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <functional>

namespace zirbel {
class VideoWindow;
}
namespace zirbel::platform {
class MediaCommands;
}
namespace zirbel::settings {
class SettingsModel;
}

namespace zirbel::playback {

class PlaybackView;

// The video window's commands (full screen, the video's own size, hiding, proportional
// stretching, always on top) and the window's own events: a close from the window system
// hides it, a resize tells the medium where to draw.
class VideoCommands : public QObject
{
    Q_OBJECT
public:
    struct Needs
    {
        VideoWindow &window;
        platform::MediaCommands &mci;
        menus::CommandItems items;
        PlaybackView &view;
        // Whose videoAlwaysOnTop the ontop command turns over.
        settings::SettingsModel &settings;
        // The tooltip of the main window's button 2, which runs hideplay.
        std::function<void(const QString &)> setHidePlayTip;
        // The taskbar and notification-area presence applied again (none while the
        // presence options do not exist).
        std::function<void()> applyMainTaskbarButton;
        std::function<void()> restoreTopmost;
        // Writes window/window and check/Check1 of option.ini.
        std::function<void(bool)> saveProportional;
        std::function<void(bool)> saveOnTop;
        // The main popup at the pointer (a right press on the picture, a right click on
        // the window's tray icon) and the main window hidden or shown (a double-click).
        std::function<void()> showMainPopup;
        std::function<void()> toggleMainWindow;
    };

    // The captions of full while the window is normal and while it fills the screen.
    static const QString kFullCaption;
    static const QString kRestoreCaption;

    explicit VideoCommands(Needs needs, QObject *parent = nullptr);

    // Fills the screen or comes back, by the caption of full.
    void full();
    // Back to the normal state, then the picture at the video's own size.
    void wsize();
    // Hides the window or shows it again, by the video hidden flag.
    void hideplay();
    // percentsize and ontop run when their item is chosen, whose check mark the choice
    // has already inverted.
    void percentsize();
    void ontop();
    // Tells the medium where to draw in the window as it is now.
    void placePicture();
    // A mouse message of the window's tray icon (513 left down, 514 left up, 516, 517).
    void trayMessage(int message);

private:
    void leaveFullScreen();

    Needs m_needs;
    // The window's place and size before it filled the screen.
    QRect m_normalGeometry;
};

} // namespace zirbel::playback
