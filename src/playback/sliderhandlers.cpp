/*
 * Turns left-button presses, drags and releases on the main window's three sliders into playback
 * actions, reading every value through the Playback's needs. On the seek slider, a press stops the
 * position timer and mutes the master volume. Each drag plays from the chosen point. The release
 * restarts the timer, jumps there and restores the volume. sliderFeedback is set by each accepted
 * press and cleared by the release.
 */
#include "playback/sliderhandlers.h"

#include "platform/mcidevice.h"
#include "playback/clocktext.h"
#include "playback/displaystate.h"
#include "playback/playback.h"
#include "playback/playbackview.h"
#include "playback/slidervalue.h"
#include "playlist/playlistmodel.h"

#include <QTimer>

namespace zirbel::playback {

namespace {

// Truncates toward zero: 30000 of 65535 is 45.77…, shown as 45.
int percentOf(qint64 value, qint64 max)
{
    return int(double(value) / double(max) * 100.0);
}

// With an empty hook, every master-volume change made here is a no-op.
void setMasterVolume(const Playback::Needs &needs, int value)
{
    if (needs.setMasterVolume)
        needs.setMasterVolume(value);
}

} // namespace

std::optional<QString> seekText(int value, int max)
{
    // A zero maximum would make percentOf divide by zero.
    if (max == 0)
        return std::nullopt;
    return QStringLiteral("定位：") + clockText(value) + QStringLiteral(" /") + clockText(max) +
           QStringLiteral(" (") + QString::number(percentOf(value, max)) + QStringLiteral("%)");
}

QString volumeText(int value)
{
    return QStringLiteral("音量调节：  ") + QString::number(percentOf(value, 65535)) +
           QStringLiteral("%");
}

SliderHandlers::SliderHandlers(Playback &playback)
    : m_playback(playback)
{}

void SliderHandlers::showSeekText()
{
    const Playback::Needs &needs = m_playback.needs();
    if (const std::optional<QString> text = seekText(needs.seek.value(), needs.seek.max()))
        needs.view.setLabelText(1, *text);
}

void SliderHandlers::playFromSlider()
{
    const Playback::Needs &needs = m_playback.needs();
    // While paused nothing is sent, so dragging only moves the slider and rewrites the label.
    if (!m_playback.pausedFlag())
        needs.mci.mciSendString(QStringLiteral("play Movie from ") +
                                QString::number(m_playback.trackOffset() + needs.seek.value()));
}

void SliderHandlers::applyVolumeOrBalance(int slider)
{
    const Playback::Needs &needs = m_playback.needs();
    if (slider == 1) {
        setMasterVolume(needs, needs.volume.value());
        needs.view.setLabelText(1, volumeText(needs.volume.value()));
    } else if (slider == 2) {
        m_playback.setBalance();
    }
}

void SliderHandlers::mouseDown(int slider, Button button)
{
    if (button != Button::Left || slider < 0 || slider > 2)
        return;
    const Playback::Needs &needs = m_playback.needs();
    if (slider == 0) {
        needs.positionTimer.stop();
        if (!needs.playlist.isEmpty()) {
            // Nothing is heard while the position is being chosen.
            setMasterVolume(needs, 0);
            showSeekText();
        }
    } else {
        applyVolumeOrBalance(slider);
    }
    needs.display.sliderFeedback = true;
}

// Moves need no range check, because numbers other than 0, 1 and 2 pass through
// applyVolumeOrBalance without effect. Each move of the seek slider sends a new play command.
void SliderHandlers::mouseMove(int slider, Button button)
{
    if (button != Button::Left)
        return;
    if (slider != 0) {
        applyVolumeOrBalance(slider);
    } else if (!m_playback.needs().playlist.isEmpty()) {
        playFromSlider();
        showSeekText();
    }
}

void SliderHandlers::mouseUp(int slider, Button button)
{
    if (button != Button::Left || slider < 0 || slider > 2)
        return;
    const Playback::Needs &needs = m_playback.needs();
    if (slider == 0) {
        // The timer restarts even on an empty list, since the press stopped it either way. The
        // volume comes back only where the press muted it.
        needs.positionTimer.start();
        if (!needs.playlist.isEmpty()) {
            m_playback.jumpTo(needs.seek.value());
            setMasterVolume(needs, needs.volume.value());
        }
    }
    needs.display.sliderFeedback = false;
}

} // namespace zirbel::playback
