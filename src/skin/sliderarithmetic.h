#pragma once

// The arithmetic of the skinned slider `bar`: where the thumb sits for a value, the value
// its position gives, and what a press, a drag and a release do to both. Everything is in
// twips and relative to the slider; the value range is always 0..max (min is stored for
// the container but takes part in no computation).
//
// travel = track width - thumb width: the thumb's left edge runs over 0..travel and
// encodes the value, 0 at the left end and max at travel.
//
// A slider whose track is no wider than its thumb (travel <= 0) has nowhere to move: every
// value computed from the thumb is 0 there, and any thumb placement puts the thumb at 0.
// The thumb may still be dragged (and drawn) off the track until the next placement.
namespace zirbel::skin {

struct SliderState
{
    int max = 1000;
    int min = 0;
    int value = 0;
    // Where inside the thumb the left button went down, in whole twips.
    int grabOffset = 0;
    double trackWidth = 4800;
    double thumbLeft = 0;
    double thumbWidth = 360;

    double travel() const { return trackWidth - thumbWidth; }
};

// The thumb's left for a value: floor(value / max x travel) when max > 0 and
// 0 <= value <= max; otherwise the thumb stays at `left`.
double thumbLeftForValue(int value, int max, double travel, double left);

// The value a thumb left encodes: floor(left / travel x max), cut to the 32-bit range;
// 0 when travel <= 0.
int valueFromThumb(double left, double travel, int max);

// A read of the value: places the thumb as the value says and returns the value.
int readValue(SliderState &slider);

// A button went down on the track, x twips from its left edge. With the left button and
// max > 0 the thumb jumps there (to 0 within one thumb width of the left end, to travel
// beyond travel, else centred on the pointer) and the value follows it. Other buttons
// change nothing.
void pressTrack(SliderState &slider, bool leftButton, double x);

// A button went down on the thumb, x twips from its left edge: the left button grabs the
// thumb at that point.
void pressThumb(SliderState &slider, bool leftButton, double x);

// The pointer moved over the thumb or while a button pressed on it is held, x twips from
// the thumb's left edge. With the left button held and max > 0 the grabbed point follows
// the pointer; past either end the value is 0 or max, but the thumb is not pulled back
// onto the track until the next placement.
void moveThumb(SliderState &slider, bool leftHeld, double x);

// A button pressed on the thumb was released, x twips from the thumb's left edge: for any
// button and whatever max, the thumb is centred on the pointer (kept on the track) and the
// value recomputed from it.
void releaseThumb(SliderState &slider, double x);

} // namespace zirbel::skin
