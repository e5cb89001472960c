#pragma once

#include "menus/commanditems.h"

#include <QObject>

#include <functional>

class QTimer;

namespace zirbel::playlist {
class PlaylistModel;
}

namespace zirbel::playback {

class Playback;
class PlaybackView;
class SliderValue;
struct DisplayState;

// The main window's texts and what keeps them current: the refresh timer's tick (titles
// and their scrolling, the count, the blinking time label while paused or empty, the
// empty state) and the click on the time label that switches elapsed and remaining time.
class Displays : public QObject
{
    Q_OBJECT
public:
    struct Needs
    {
        playlist::PlaylistModel &playlist;
        const Playback &playback;
        menus::CommandItems items;
        PlaybackView &view;
        SliderValue &seek;
        DisplayState &display;
        QTimer &positionTimer;
        // The setting that scrolls the title.
        std::function<bool()> scrollTitle;
    };

    explicit Displays(Needs needs, QObject *parent = nullptr);

    // One tick of the refresh timer.
    void tick();
    // Shows the current entry's title in the main window, its label and the video window's
    // name as the tick does, without scrolling it on: a new title shows at once rather than
    // at the next tick. Nothing while there is no title or no entry.
    void showTitle();
    // A click on label `label` of the main window (only the time label reacts).
    void labelClicked(int label);
    // The empty state of a player without a playlist; applying it again changes nothing.
    void applyEmptyState();

private:
    Needs m_needs;
};

} // namespace zirbel::playback
