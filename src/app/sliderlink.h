#pragma once

namespace zirbel {

class Bar;
namespace playback {
class SliderHandlers;
class SliderValue;
} // namespace playback

// Keeps a slider control and the value model the playback rules use in step: a change of
// the model moves the thumb (the control places it when its value is read); a press, a
// drag or a release moves the model to the control's value and then runs the slider's
// handler. Keys released on the slider go to the sliders' key handler (keyUp).
void linkSlider(Bar &bar, int index, playback::SliderValue &model,
                playback::SliderHandlers &handlers);

} // namespace zirbel
