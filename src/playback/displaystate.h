#pragma once

#include <QString>

namespace zirbel::playback {

// The main window's display flags and texts that several rules share: Play builds the
// titles, the position timer and the sliders read the flags, the refresh timer shows them.
struct DisplayState
{
    int timeMode = 0;            // 0 elapsed, 1 remaining
    bool sliderFeedback = false; // a slider is held with the left button
    int blinkCounter = 0;
    QString fullScrollText;
    QString scrollText;
};

} // namespace zirbel::playback
