/*
 * Pins down the slider arithmetic in twips. thumbLeftForValue and valueFromThumb convert between a
 * value in 0..max and a thumb position over the travel, which is track width minus thumb width.
 * pressTrack, pressThumb, moveThumb, releaseThumb and readValue update a SliderState. Writing a
 * value moves nothing until readValue places the thumb, and it does so only for values in 0..max.
 * A drag may leave the track while the value is held to 0..max, and a release recentres the thumb
 * on the pointer. min is ignored, and a travel of zero or less gives value 0 without dividing.
 */
#include "skin/sliderarithmetic.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zirbel::skin;

namespace {

// The settings dialog's icon slider: max 1000, a track 1500 twips wide, a thumb 80 wide,
// so the thumb travels 1420 twips.
SliderState iconSlider()
{
    SliderState slider;
    slider.max = 1000;
    slider.trackWidth = 1500;
    slider.thumbWidth = 80;
    return slider;
}

TEST(SliderArithmetic, ValueAndThumbConvertBothWays)
{
    // Both directions round down. A value gives floor(value × travel / max), so 500 → 710, and a
    // left gives floor(left × max / travel), so 1419 → floor(999.3) = 999.
    EXPECT_EQ(thumbLeftForValue(500, 1000, 1420, 0), 710);
    EXPECT_EQ(thumbLeftForValue(0, 1000, 1420, 300), 0);
    EXPECT_EQ(thumbLeftForValue(1000, 1000, 1420, 0), 1420);
    EXPECT_EQ(thumbLeftForValue(1, 1000, 1420, 0), 1) << "floor(1.42)";
    EXPECT_EQ(valueFromThumb(1000, 1420, 1000), 704) << "floor(704.2)";
    EXPECT_EQ(valueFromThumb(1419, 1420, 1000), 999);
    EXPECT_EQ(valueFromThumb(1420, 1420, 1000), 1000);
    EXPECT_EQ(valueFromThumb(710, 1420, 1000), 500);
}

// readValue returns the stored value as it is and leaves thumbLeft at 333 whenever the value lies
// outside 0..max or max is not positive.
TEST(SliderArithmetic, ValuesOutsideTheRangeNeverMoveTheThumb)
{
    struct Case
    {
        const char *name;
        int value;
        int max;
    };
    const Case cases[] = {
        {"above max", 2000, 1000},
        {"negative", -1, 1000},
        {"max zero", 0, 0},
        {"max negative", -5, -10},
    };
    for (const Case &c : cases) {
        SliderState slider = iconSlider();
        slider.max = c.max;
        slider.thumbLeft = 333;
        slider.value = c.value;
        EXPECT_EQ(readValue(slider), c.value) << c.name << ": stored and returned unchanged";
        EXPECT_EQ(slider.thumbLeft, 333) << c.name;
    }
}

TEST(SliderArithmetic, ReadingTheValuePlacesTheThumb)
{
    SliderState slider = iconSlider();
    slider.value = 500;
    EXPECT_EQ(slider.thumbLeft, 0) << "a write alone moves nothing";
    EXPECT_EQ(readValue(slider), 500);
    EXPECT_EQ(slider.thumbLeft, 710);
}

TEST(SliderArithmetic, MinTakesNoPartInPlacementOrDragging)
{
    SliderState slider = iconSlider();
    slider.min = 500;
    slider.value = 100;
    EXPECT_EQ(readValue(slider), 100);
    EXPECT_EQ(slider.thumbLeft, 142);

    pressThumb(slider, true, 10);
    // The grab offset is 10, so the thumb goes to 142 + (−200) − 10 = −68 and the value is held at
    // 0.
    moveThumb(slider, true, -200); // far left of where it was grabbed
    EXPECT_EQ(slider.value, 0) << "below min, as the range is 0..max";
}

TEST(SliderArithmetic, LeftPressOnTheTrackJumpsTheThumb)
{
    struct Case
    {
        const char *name;
        double x;
        double left;
        int value;
    };
    // A press left of one thumb width puts the thumb at 0, one beyond the travel puts it at the
    // travel, and otherwise the thumb is centred: left = x − 40. The values follow: 40 →
    // floor(28.2) = 28, 1380 → floor(971.8) = 971. The starting left of 600 plays no part.
    const Case cases[] = {
        {"less than one thumb width from the left end", 79, 0, 0},
        {"at one thumb width: centred on the pointer", 80, 40, 28},
        {"in the middle", 750, 710, 500},
        {"at travel", 1420, 1380, 971},
        {"beyond travel", 1421, 1420, 1000},
        {"at the right end", 1499, 1420, 1000},
    };
    for (const Case &c : cases) {
        SliderState slider = iconSlider();
        slider.thumbLeft = 600;
        pressTrack(slider, true, c.x);
        EXPECT_EQ(slider.thumbLeft, c.left) << c.name;
        EXPECT_EQ(slider.value, c.value) << c.name;
    }
}

TEST(SliderArithmetic, TrackPressChangesNothingWithOtherButtonsOrNoMax)
{
    // A right press, and a track with max 0, leave both the thumb and the value untouched.
    SliderState right = iconSlider();
    right.thumbLeft = 600;
    right.value = 7;
    pressTrack(right, false, 750);
    EXPECT_EQ(right.thumbLeft, 600);
    EXPECT_EQ(right.value, 7);

    SliderState noMax = iconSlider();
    noMax.max = 0;
    noMax.thumbLeft = 600;
    pressTrack(noMax, true, 750);
    EXPECT_EQ(noMax.thumbLeft, 600);
    EXPECT_EQ(noMax.value, 0);
}

TEST(SliderArithmetic, DraggingKeepsTheGrabbedPointUnderThePointer)
{
    SliderState slider = iconSlider();
    slider.thumbLeft = 100;
    // The offset is kept whole, 30.4 becoming 30. Each move sets left = left + x − offset: 100 +
    // 930 − 30 = 1000 gives value floor(704.2) = 704, then 1000 + 130 − 30 = 1100 gives
    // floor(774.6) = 774.
    pressThumb(slider, true, 30.4); // grabbed 30 twips inside the thumb
    EXPECT_EQ(slider.grabOffset, 30);

    moveThumb(slider, true, 930); // the pointer 900 twips further right
    EXPECT_EQ(slider.thumbLeft, 1000);
    EXPECT_EQ(slider.value, 704);

    moveThumb(slider, true, 130); // 100 further right again
    EXPECT_EQ(slider.thumbLeft, 1100);
    EXPECT_EQ(slider.value, 774);
}

TEST(SliderArithmetic, DraggingPastAnEndGivesItsValueAndLeavesTheThumbOffTheTrack)
{
    SliderState slider = iconSlider();
    slider.thumbLeft = 100;
    pressThumb(slider, true, 30);
    // 100 − 170 − 30 = −100 leaves the thumb off the track with value 0, and readValue then puts
    // it at 0. A move to 1530 gives 0 + 1530 − 30 = 1500 with the value held at max, and the next
    // read returns the thumb to 1000 × 1420 / 1000 = 1420.
    moveThumb(slider, true, -170);
    EXPECT_EQ(slider.thumbLeft, -100) << "drawn left of the track";
    EXPECT_EQ(slider.value, 0);
    EXPECT_EQ(readValue(slider), 0);
    EXPECT_EQ(slider.thumbLeft, 0) << "pulled back by the next read";

    moveThumb(slider, true, 1530);
    EXPECT_EQ(slider.thumbLeft, 1500);
    EXPECT_EQ(slider.value, 1000);
    readValue(slider);
    EXPECT_EQ(slider.thumbLeft, 1420);
}

TEST(SliderArithmetic, MovingWithoutTheLeftButtonOrMaxLeavesAllAlone)
{
    // A move needs the left button and a positive max; max −1 blocks it as max 0 blocks a track
    // press.
    SliderState hover = iconSlider();
    hover.thumbLeft = 100;
    hover.value = 3;
    moveThumb(hover, false, 500);
    EXPECT_EQ(hover.thumbLeft, 100);
    EXPECT_EQ(hover.value, 3);

    SliderState noMax = iconSlider();
    noMax.max = -1;
    noMax.thumbLeft = 100;
    moveThumb(noMax, true, 500);
    EXPECT_EQ(noMax.thumbLeft, 100);
}

TEST(SliderArithmetic, ReleaseOnTheThumbCentresItOnThePointer)
{
    struct Case
    {
        const char *name;
        double left;
        double x;
        double newLeft;
        int value;
    };
    // Release sets left = left + x − 40 (half the thumb), held to 0..travel. So 600 + 50 − 40 =
    // 610 gives floor(429.6) = 429, 10 + 20 − 40 = −10 gives 0, and 1400 + 70 − 40 = 1430 gives
    // 1420 and value 1000.
    const Case cases[] = {
        {"inside the track", 600, 50, 610, 429},
        {"centre before the left end", 10, 20, 0, 0},
        {"centre exactly at the left end", 0, 40, 0, 0},
        {"centre beyond travel", 1400, 70, 1420, 1000},
    };
    for (const Case &c : cases) {
        SliderState slider = iconSlider();
        slider.thumbLeft = c.left;
        releaseThumb(slider, c.x);
        EXPECT_EQ(slider.thumbLeft, c.newLeft) << c.name;
        EXPECT_EQ(slider.value, c.value) << c.name;
    }
}

TEST(SliderArithmetic, RightPressAndReleaseOnTheThumbStillRecentres)
{
    SliderState slider = iconSlider();
    slider.thumbLeft = 600;
    slider.grabOffset = 12;
    // Release ignores the button and the grab: 600 + 70 − 40 = 630, value floor(443.7) = 443.
    pressThumb(slider, false, 70);
    EXPECT_EQ(slider.grabOffset, 12) << "only the left button grabs";
    moveThumb(slider, false, 300);
    EXPECT_EQ(slider.thumbLeft, 600) << "a right drag moves nothing";
    releaseThumb(slider, 70);
    EXPECT_EQ(slider.thumbLeft, 630);
    EXPECT_EQ(slider.value, 443);
}

TEST(SliderArithmetic, ReleaseRecomputesTheValueWhateverMax)
{
    SliderState slider = iconSlider();
    // Release does not check max: 600 + 150 − 40 = 710, and 710 × −1000 / 1420 = −500.
    slider.max = -1000;
    slider.thumbLeft = 600;
    releaseThumb(slider, 150);
    EXPECT_EQ(slider.thumbLeft, 710);
    EXPECT_EQ(slider.value, -500);
}

// A track no wider than its thumb has no travel: the value is 0 whatever the pointer does,
// and placement puts the thumb at the left end.
TEST(SliderArithmetic, NoTravelNeverDividesAndGivesZero)
{
    // Travel is 0 for an 80-wide track and −30 for a 50-wide one. The drag still moves the thumb,
    // 0 + 40 − 10 = 30, while the release's 30 + 60 − 40 = 50 is pulled back to 0.
    for (const double trackWidth : {80.0, 50.0}) {
        SliderState slider = iconSlider();
        slider.trackWidth = trackWidth;
        slider.value = 77;

        slider.thumbLeft = 30;
        pressTrack(slider, true, 79);
        EXPECT_EQ(slider.thumbLeft, 0) << trackWidth;
        EXPECT_EQ(slider.value, 0) << trackWidth;

        pressThumb(slider, true, 10);
        moveThumb(slider, true, 40);
        EXPECT_EQ(slider.thumbLeft, 30) << "the thumb follows the pointer, " << trackWidth;
        EXPECT_EQ(slider.value, 0) << trackWidth;

        releaseThumb(slider, 60);
        EXPECT_EQ(slider.thumbLeft, 0) << trackWidth;
        EXPECT_EQ(slider.value, 0) << trackWidth;

        slider.thumbLeft = 30;
        slider.value = 500;
        EXPECT_EQ(readValue(slider), 500) << trackWidth;
        EXPECT_EQ(slider.thumbLeft, 0) << trackWidth;
        EXPECT_EQ(valueFromThumb(30, slider.travel(), slider.max), 0) << trackWidth;
    }
}

TEST(SliderArithmetic, ValueFromAThumbFarOffTheTrackStaysIn32Bits)
{
    const int highest = std::numeric_limits<int>::max();
    const int lowest = std::numeric_limits<int>::min();
    // Results saturate at the int limits instead of wrapping, and valueFromThumb itself does not
    // hold to 0..max: −1e12 gives the lowest int, not 0.
    EXPECT_EQ(valueFromThumb(1e12, 1, highest), highest);
    EXPECT_EQ(valueFromThumb(-1e12, 1, highest), lowest);
}

} // namespace
