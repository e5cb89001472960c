#pragma once

#include "playback/playbackview.h"

#include <functional>

class QAction;

namespace zirbel {

class MainWindow;
class VideoWindow;

namespace platform {
class MediaCommands;
}
namespace settings {
class SettingsModel;
}

// The playback rules' view of the windows: the main window's buttons and labels, the
// video window and its picture, the lyric window's shown flag.
class WindowView : public playback::PlaybackView
{
public:
    struct Windows
    {
        MainWindow &main;
        VideoWindow &video;
        const settings::SettingsModel &settings;
        // The lyric window shown flag (false while there is no lyric window).
        std::function<bool()> lyricShown;
        std::function<void()> lyricReg;
        // After Play shows the video window (applyMainTaskbarButton), and when it is hidden for a
        // medium without a picture or an empty list (its tray icon goes).
        std::function<void()> videoShown;
        std::function<void()> videoGone;
        // A medium with a picture opened: the video window's tray icon as its presence
        // option asks.
        std::function<void()> videoTrayIcon;
        // The main window is on show again after stop-and-reset (applyMainTaskbarButton).
        std::function<void()> mainShown;
    };

    WindowView(Windows windows, platform::MediaCommands &mci, QAction *percentsize);

    void setButton(int button, bool enabled, int cell) override;
    void setPlayModeButton(int mode, const QString &toolTip) override;
    void setLabelText(int label, const QString &text) override;
    void setLabelToolTip(int label, const QString &text) override;
    void setLabelVisible(int label, bool visible) override;
    void setSliderToolTip(int slider, const QString &text) override;
    quint64 pictureHandle() override;
    QString destinationSuffix() override;
    void showVideoWindow() override;
    void hideVideoWindow() override;
    void addVideoTrayIcon() override;
    void setMainWindowText(const QString &text) override;
    void setVideoWindowText(const QString &text) override;
    void rememberVideoGeometry() override;
    bool lyricWindowShown() const override;
    void reloadLyric() override;
    void restoreMainWindowAfterReset() override;

private:
    Windows m_windows;
    platform::MediaCommands &m_mci;
    QAction *m_percentsize;
};

} // namespace zirbel
