/*
 * Keeps the main window's labels, titles, buttons and menu items current from the shared display
 * state and the playlist. Each refresh tick blinks the time label while paused or empty. When the
 * list has no entries, the tick falls into the empty state. Otherwise it advances the scrolling
 * title and shows it with the entry count. showTitle also runs on each titleChanged from Playback,
 * so an entry being opened is named before the next tick. A click on the time label switches it
 * between elapsed and remaining time.
 */
#include "playback/displays.h"

#include "playback/clocktext.h"
#include "playback/displaystate.h"
#include "playback/playback.h"
#include "playback/playbackview.h"
#include "playback/slidervalue.h"
#include "playlist/pathpart.h"
#include "playlist/playlistmodel.h"

#include <QAction>
#include <QTimer>

namespace zirbel::playback {
namespace {

// Menu items may be absent, so both helpers skip a null action.
void enable(QAction *item, bool on)
{
    if (item)
        item->setEnabled(on);
}

void show(QAction *item, bool on)
{
    if (item)
        item->setVisible(on);
}

} // namespace

Displays::Displays(Needs needs, QObject *parent)
    : QObject(parent)
    , m_needs(std::move(needs))
{
    connect(&m_needs.playback, &Playback::titleChanged, this, &Displays::showTitle);
}

void Displays::tick()
{
    playlist::PlaylistModel &list = m_needs.playlist;
    PlaybackView &view = m_needs.view;
    DisplayState &display = m_needs.display;

    view.rememberVideoGeometry();

    // The time label blinks, one tick shown and one hidden, while paused or empty.
    if (m_needs.playback.pausedFlag() || list.isEmpty()) {
        // The counter goes 1, 2, 3, 2, 3, …: an even value is pulled back to 2, so it never grows.
        // The label is hidden on even ticks and shown on odd ones.
        ++display.blinkCounter;
        if (display.blinkCounter % 2 == 0) {
            display.blinkCounter = 2;
            view.setLabelVisible(0, false);
        } else {
            view.setLabelVisible(0, true);
        }
    }

    if (list.isEmpty()) {
        list.setCurrentIndex(0);
        // This runs on every tick while the list is empty, which is why applying it again must
        // change nothing.
        applyEmptyState();
        return;
    }

    // A title scrolls once it holds its medium's length.
    if (display.titleHasLength && !display.scrollText.isEmpty() &&
        !display.fullScrollText.isEmpty() && m_needs.scrollTitle && m_needs.scrollTitle()) {
        // Each tick drops one leading character. Once less than half of the five-copy text is
        // left, it starts over from the full text, so the 30-character window never runs short.
        if (display.scrollText.size() < display.fullScrollText.size() / 2)
            display.scrollText = display.fullScrollText;
        else
            display.scrollText.remove(0, 1);
    }
    showTitle();

    // The one-based position and the count: index 0 of 12 entries shows 1 / 12.
    view.setLabelText(2, QStringLiteral("%1 / %2").arg(list.currentIndex() + 1).arg(list.count()));
}

void Displays::showTitle()
{
    const playlist::PlaylistModel &list = m_needs.playlist;
    PlaybackView &view = m_needs.view;
    const DisplayState &display = m_needs.display;
    if (list.isEmpty() || display.scrollText.isEmpty() || display.fullScrollText.isEmpty())
        return;
    QString windowText;
    // When scrolling, the title shows a 30-character window of the moving text. A title still
    // without its length shows the bare name. Otherwise it shows the path part with the seek
    // slider's maximum as the length.
    if (m_needs.scrollTitle && m_needs.scrollTitle())
        windowText = display.scrollText.left(30);
    else if (!display.titleHasLength)
        windowText = display.fullScrollText;
    else
        windowText = playlist::pathPart(list.currentPath(), 1) + QStringLiteral(" * ") +
                     clockText(m_needs.seek.max());
    view.setMainWindowText(windowText);
    // While a slider is held, label 1 is left as it is.
    if (!display.sliderFeedback)
        view.setLabelText(1, windowText);
    view.setLabelToolTip(1, list.currentPath());
    view.setVideoWindowText(list.currentPath());
}

void Displays::applyEmptyState()
{
    const menus::CommandItems &items = m_needs.items;
    PlaybackView &view = m_needs.view;

    m_needs.positionTimer.stop();
    view.hideVideoWindow();
    view.setLabelToolTip(1, QString());
    view.setLabelText(2, QStringLiteral("0 / 0"));
    show(items.showlyric, false);
    for (QAction *item : {items.play, items.pause, items.back, items.prew, items.up, items.down})
        enable(item, false);
    show(items.pwindow, false);
    enable(items.listfind, false);
    m_needs.seek.setValue(0);
    // The zero time follows the current mode, with a leading minus for remaining time.
    view.setLabelText(0, m_needs.display.timeMode == 0 ? QStringLiteral("00:00")
                                                       : QStringLiteral("-00:00"));
    view.setLabelText(1, QStringLiteral("Zirbel          "));
    // The third argument is the sprite cell. The disabled cell is k + 6 for first-sheet buttons 1
    // and 2, and k itself for buttons 6 to 10, the same rule as cellOf in Playback.
    view.setButton(1, false, 7);
    view.setButton(2, false, 8);
    for (int k = 6; k <= 10; ++k)
        view.setButton(k, false, k);
    view.setMainWindowText(QStringLiteral("Zirbel"));
    view.setVideoWindowText(QStringLiteral("Zirbel视频窗口"));
}

void Displays::labelClicked(int label)
{
    if (label != 0)
        return;
    PlaybackView &view = m_needs.view;
    DisplayState &display = m_needs.display;
    const SliderValue &seek = m_needs.seek;
    view.setLabelVisible(0, false);
    // Any mode other than 0 switches back to elapsed time.
    if (display.timeMode != 0) {
        display.timeMode = 0;
        view.setLabelText(0, clockText(seek.value()));
        view.setLabelToolTip(0, QStringLiteral("当前时间"));
    } else {
        display.timeMode = 1;
        // Remaining time is the seek slider's maximum minus its value, with the maximum widened to
        // 64 bits before subtracting.
        view.setLabelText(0, QLatin1Char('-') + clockText(qint64(seek.max()) - seek.value()));
        view.setLabelToolTip(0, QStringLiteral("剩余时间"));
    }
    view.setLabelVisible(0, true);
}

} // namespace zirbel::playback
