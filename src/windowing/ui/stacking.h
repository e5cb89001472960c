#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace zirbel::windowing {

// The topmost band around modal dialogs: the player's windows leave it while a dialog,
// input box or message box is open, so none of them covers it, and come back afterwards.
class Stacking
{
public:
    struct Window
    {
        // The window, or nullptr while it has not been made yet (a window never made is
        // neither topmost nor in the way).
        std::function<QWidget *()> window;
        // Whether the window belongs in the topmost band by its own setting.
        std::function<bool()> wantsTop;
    };

    // The main, video, playlist and lyric windows, in that order.
    void add(Window window);

    // Takes every window out of the topmost band.
    void dropTopmost();
    // Puts back the windows whose setting asks for the band.
    void restoreTopmost();

    // Runs a modal dialog, input box or message box between dropTopmost and
    // restoreTopmost; the band is restored whatever the run returns or throws. Every
    // modal run of the player goes through here:
    //     const int answer = stacking.modal([&] { return box.exec(); });
    template <typename Run>
    auto modal(Run &&run) -> decltype(run())
    {
        dropTopmost();
        const Restore restore{*this};
        return run();
    }

private:
    struct Restore
    {
        Stacking &stacking;
        ~Restore() { stacking.restoreTopmost(); }
    };

    std::vector<Window> m_windows;
};

// Puts a window into the topmost band or takes it out without recreating its native
// window (the video window's picture holds the engine's window, which must survive).
void setStaysOnTop(QWidget &window, bool onTop);

} // namespace zirbel::windowing
