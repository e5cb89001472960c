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

int percentOf(qint64 value, qint64 max)
{
    return int(double(value) / double(max) * 100.0);
}

void setMasterVolume(const Playback::Needs &needs, int value)
{
    if (needs.setMasterVolume)
        needs.setMasterVolume(value);
}

} // namespace

std::optional<QString> seekText(int value, int max)
{
    if (max == 0)
        return std::nullopt;
    return QStringLiteral("定位：") + ClockText(value) + QStringLiteral(" /") + ClockText(max) +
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

void SliderHandlers::mouseDown(int slider, Button button)
{
    if (button != Button::Left)
        return;
    const Playback::Needs &needs = m_playback.needs();
    switch (slider) {
    case 0:
        needs.positionTimer.stop();
        if (!needs.playlist.isEmpty()) {
            // Nothing is heard while the position is being chosen.
            setMasterVolume(needs, 0);
            showSeekText();
        }
        break;
    case 1:
        setMasterVolume(needs, needs.volume.value());
        needs.view.setLabelText(1, volumeText(needs.volume.value()));
        break;
    case 2:
        m_playback.SetBlance();
        break;
    default:
        return;
    }
    needs.display.sliderFeedback = true;
}

void SliderHandlers::mouseMove(int slider, Button button)
{
    if (button != Button::Left)
        return;
    const Playback::Needs &needs = m_playback.needs();
    switch (slider) {
    case 0:
        if (needs.playlist.isEmpty())
            return;
        if (!m_playback.pausedFlag())
            needs.mci.mciSendString(QStringLiteral("play Movie from ") +
                                    QString::number(m_playback.trackOffset() + needs.seek.value()));
        showSeekText();
        break;
    case 1:
        setMasterVolume(needs, needs.volume.value());
        needs.view.setLabelText(1, volumeText(needs.volume.value()));
        break;
    case 2:
        m_playback.SetBlance();
        break;
    default:
        break;
    }
}

void SliderHandlers::mouseUp(int slider, Button button)
{
    if (button != Button::Left)
        return;
    const Playback::Needs &needs = m_playback.needs();
    if (slider == 0) {
        needs.positionTimer.start();
        if (!needs.playlist.isEmpty()) {
            if (!m_playback.pausedFlag())
                needs.mci.mciSendString(
                    QStringLiteral("play Movie from ") +
                    QString::number(m_playback.trackOffset() + needs.seek.value()));
            setMasterVolume(needs, needs.volume.value());
        }
    }
    if (slider >= 0 && slider <= 2)
        needs.display.sliderFeedback = false;
}

} // namespace zirbel::playback
