/*
 * Binds a Bar control to a SliderValue in both directions. The model's changed signal pushes its
 * max, min and value into the bar. Each mouse press, left-button drag or release first copies the
 * bar's value into the model, then calls the matching handler with the slider's index.
 */
#include "app/sliderlink.h"

#include "playback/sliderhandlers.h"
#include "playback/slidervalue.h"
#include "skin/ui/bar.h"

namespace zirbel {

void linkSlider(Bar &bar, int index, playback::SliderValue &model,
                playback::SliderHandlers &handlers)
{
    using Button = playback::SliderHandlers::Button;
    const auto show = [&bar, &model] {
        bar.setMax(model.max());
        bar.setMin(model.min());
        bar.setValue(model.value());
        bar.value(); // places the thumb
    };
    // Run once now, so the bar matches the model before any change arrives.
    show();
    QObject::connect(&model, &playback::SliderValue::changed, &bar, show);
    const auto take = [&bar, &model] {
        // Writes only when the two differ, so a click that leaves the thumb in place sets nothing
        // in the model.
        if (bar.value() != model.value())
            model.setValue(bar.value());
    };
    // Button is 1 for the left button; a move reports the buttons held.
    QObject::connect(&bar, &Bar::mousePressed, &bar, [=, &handlers](int button, int, float, float) {
        take();
        handlers.mouseDown(index, button == 1 ? Button::Left : Button::Other);
    });
    QObject::connect(&bar, &Bar::mouseMoved, &bar, [=, &handlers](int button, int, float, float) {
        if (!(button & 1))
            return;
        take();
        handlers.mouseMove(index, Button::Left);
    });
    QObject::connect(&bar, &Bar::mouseReleased, &bar,
                     [=, &handlers](int button, int, float, float) {
                         take();
                         handlers.mouseUp(index, button == 1 ? Button::Left : Button::Other);
                     });
}

} // namespace zirbel
