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
    // The entry the title names, and whether the title holds its length yet.
    QString titlePath;
    bool titleHasLength = false;

    // The title of the medium at `path` of `lengthMs`: its name and length five times over,
    // which the refresh scrolls from its start.
    void setTitle(const QString &path, qint64 lengthMs);
    // The title of an entry being opened, before its length is known: its name alone, unless
    // the title already names it with a length (a saved entry's, or its own from before).
    void setOpeningTitle(const QString &path);
};

} // namespace zirbel::playback
