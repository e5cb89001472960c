/*
 * Converts between a slider's value and its thumb's left edge, and applies presses, drags and
 * releases to a SliderState that the caller keeps. The event functions set the thumb first and
 * derive the value from it. readValue goes the other way, placing the thumb from the value.
 */
#include "skin/sliderarithmetic.h"

#include <cmath>
#include <limits>

namespace zirbel::skin {

double thumbLeftForValue(int value, int max, double travel, double left)
{
    if (max <= 0 || value < 0 || value > max)
        return left;
    if (travel <= 0)
        return 0;
    // Example: value 500 of max 1000 over a travel of 4440 puts the left edge at 2220.
    return std::floor(double(value) / double(max) * travel);
}

int valueFromThumb(double left, double travel, int max)
{
    if (travel <= 0)
        return 0;
    // Example: a left edge of 1110 over a travel of 4440 with max 1000 gives floor(250) = 250.
    const double value = std::floor(left / travel * double(max));
    // A thumb dragged far off the track would overflow the field: cut to the 32-bit range.
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // The test is negated so that a NaN also lands here and gives the lowest int.
    if (!(value >= lowest))
        return std::numeric_limits<int>::min();
    if (value > highest)
        return std::numeric_limits<int>::max();
    return int(value);
}

int readValue(SliderState &slider)
{
    slider.thumbLeft =
        thumbLeftForValue(slider.value, slider.max, slider.travel(), slider.thumbLeft);
    return slider.value;
}

void pressTrack(SliderState &slider, bool leftButton, double x)
{
    if (!leftButton || slider.max <= 0)
        return;
    const double travel = slider.travel();
    // The first test wins, so a press within one thumb width of the left end goes to 0
    // even where that is beyond travel.
    if (x < slider.thumbWidth || travel <= 0)
        slider.thumbLeft = 0;
    else if (x > travel)
        slider.thumbLeft = travel;
    else
        slider.thumbLeft = x - slider.thumbWidth / 2;
    slider.value = valueFromThumb(slider.thumbLeft, travel, slider.max);
}

void pressThumb(SliderState &slider, bool leftButton, double x)
{
    if (leftButton)
        slider.grabOffset = int(std::lround(x));
}

void moveThumb(SliderState &slider, bool leftHeld, double x)
{
    if (!leftHeld || slider.max <= 0)
        return;
    // x is measured from the thumb's left edge before this move, so the thumb shifts by the
    // pointer's distance from the grab point: grabbed at 100 with the pointer now at 130, it moves
    // 30 twips right.
    slider.thumbLeft += x - slider.grabOffset;
    const double travel = slider.travel();
    if (slider.thumbLeft <= 0 || travel <= 0)
        slider.value = 0;
    else if (slider.thumbLeft >= travel)
        slider.value = slider.max;
    else
        slider.value = valueFromThumb(slider.thumbLeft, travel, slider.max);
}

void releaseThumb(SliderState &slider, double x)
{
    const double travel = slider.travel();
    const double centred = slider.thumbLeft + x - slider.thumbWidth / 2;
    // Example: left edge 1000 and a pointer 300 twips into a 360-wide thumb give 1000 + 300 - 180
    // = 1120.
    if (centred <= 0 || travel <= 0)
        slider.thumbLeft = 0;
    else if (centred >= travel)
        slider.thumbLeft = travel;
    else
        slider.thumbLeft = centred;
    slider.value = valueFromThumb(slider.thumbLeft, travel, slider.max);
}

} // namespace zirbel::skin
