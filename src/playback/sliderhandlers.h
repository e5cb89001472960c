#pragma once

#include <QString>

#include <optional>

namespace zirbel::playback {

class Playback;

// The seek text of the title label while the seek slider is held: "定位：" mm:ss " /"
// mm:ss " (" percent "%)". None when the maximum is 0: the label then keeps its text.
std::optional<QString> seekText(int value, int max);
// The volume text of the title label: "音量调节：  " percent "%" of 0..65535.
QString volumeText(int value);

// What the main window's three sliders do while the user holds and drags them with the
// left button (other buttons do nothing): 0 seeks, muting the system while the position
// is chosen, 1 sets the master volume, 2 the balance. Each press holds the title label
// for the slider's own text until the release.
class SliderHandlers
{
public:
    explicit SliderHandlers(Playback &playback);

    enum class Button { Left, Other };
    // The slider control has already moved its value to the pointer when it reports a
    // press or a move.
    void mouseDown(int slider, Button button);
    void mouseMove(int slider, Button button);
    void mouseUp(int slider, Button button);

private:
    void showSeekText();
    // "play Movie from" the seek slider's position, unless paused.
    void playFromSlider();
    // A press or a move on the volume or the balance slider.
    void applyVolumeOrBalance(int slider);

    Playback &m_playback;
};

} // namespace zirbel::playback
