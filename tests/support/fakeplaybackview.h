/*
 * Records what the playback rules ask of a PlaybackView instead of drawing anything, so a test can
 * drive the rules and then read the outcome from public fields. Setters store their last
 * arguments, keyed by button or label number, and counters count calls that carry no data.
 * pictureHandle answers a fixed value, and destinationSuffix answers whatever the test put in
 * suffix.
 */
#pragma once

#include "playback/playbackview.h"

#include <map>
#include <utility>

namespace zirbel::test {

// The windows as the rules leave them: buttons, labels, the video window.
class FakeView : public playback::PlaybackView
{
public:
    // Keyed by the button number passed to setButton, and the last call wins; a missing key means
    // the rules never touched that button.
    std::map<int, std::pair<bool, int>> buttons; // enabled, cell
    std::map<int, QString> labels;
    std::map<int, bool> labelVisible;
    // Stays -1 until setPlayModeButton is called, so a test can tell "never set" from mode 0.
    int playMode = -1;
    QString playModeTip;
    bool videoShown = false;
    bool videoTrayIcon = false;
    int mainWindowRestores = 0;
    bool lyricShown = false;
    int lyricReloads = 0;
    QString suffix;
    QString mainText;
    QString videoText;
    int geometryRemembered = 0;

    void setButton(int b, bool enabled, int cell) override { buttons[b] = {enabled, cell}; }
    void setPlayModeButton(int mode, const QString &tip) override
    {
        playMode = mode;
        playModeTip = tip;
    }
    void setLabelText(int l, const QString &text) override { labels[l] = text; }
    // Tool tips of labels and sliders are dropped, so no test can check them through this view.
    void setLabelToolTip(int, const QString &) override {}
    void setLabelVisible(int l, bool visible) override { labelVisible[l] = visible; }
    void setSliderToolTip(int, const QString &) override {}
    quint64 pictureHandle() override { return 4242; }
    QString destinationSuffix() override { return suffix; }
    void showVideoWindow() override { videoShown = true; }
    void hideVideoWindow() override
    {
        videoShown = false;
        // Hiding the video window also takes its tray icon away, so a test sees both gone after
        // one hide.
        videoTrayIcon = false;
    }
    void addVideoTrayIcon() override { videoTrayIcon = true; }
    void setMainWindowText(const QString &text) override { mainText = text; }
    void setVideoWindowText(const QString &text) override { videoText = text; }
    void rememberVideoGeometry() override { ++geometryRemembered; }
    bool lyricWindowShown() const override { return lyricShown; }
    void reloadLyric() override { ++lyricReloads; }
    void restoreMainWindowAfterReset() override { ++mainWindowRestores; }
};

} // namespace zirbel::test
