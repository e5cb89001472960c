#pragma once

#include <QString>

namespace zirbel::playback {

// What the playback rules change on the windows besides the command items: the main
// window's image buttons and labels, and the video window. The windows implement it; tests
// record the calls.
class PlaybackView
{
public:
    virtual ~PlaybackView() = default;

    // Image button `button` of the main window, enabled or disabled, showing cell `cell` of its
    // sprite sheet (firstButtonsSheet for buttons 0..5, secondButtonsSheet for 6..11).
    virtual void setButton(int button, bool enabled, int cell) = 0;
    // The play-mode button (12): the picture of mode `mode` and its tooltip.
    virtual void setPlayModeButton(int mode, const QString &toolTip) = 0;

    // The main window's labels 0..2: 0 time, 1 title, 2 count.
    virtual void setLabelText(int label, const QString &text) = 0;
    virtual void setLabelToolTip(int label, const QString &text) = 0;
    virtual void setLabelVisible(int label, bool visible) = 0;
    virtual void setSliderToolTip(int slider, const QString &text) = 0;

    // The video window: the native id of its picture box, the destination suffix
    // of its picture (empty, or " at x y w h"), showing it at its remembered place and
    // hiding it.
    virtual quint64 pictureHandle() = 0;
    virtual QString destinationSuffix() = 0;
    virtual void showVideoWindow() = 0;
    virtual void hideVideoWindow() = 0;
    // A medium with a picture opened: the video window's notification-area icon, where its
    // presence option asks for one, also while the video window stays hidden.
    virtual void addVideoTrayIcon() = 0;

    // The window texts of the main and the video window (what the taskbar shows).
    virtual void setMainWindowText(const QString &text) = 0;
    virtual void setVideoWindowText(const QString &text) = 0;
    // The video window's place and size become its remembered geometry.
    virtual void rememberVideoGeometry() = 0;

    // The lyric window shown flag.
    virtual bool lyricWindowShown() const = 0;
    // The lyric window's reloadLyric: the lyric of the current medium, reloaded.
    virtual void reloadLyric() = 0;
    // After the playlist was emptied: the main window comes back when the user hid it and
    // it has no notification-area icon to come back from.
    virtual void restoreMainWindowAfterReset() = 0;
};

} // namespace zirbel::playback
