#pragma once

namespace zirbel {
class VideoWindow;
}

namespace zirbel::playback {

class Displays;
class Playback;

// Connects the transport items of the command tree (play, pause, prew, back, up, down and
// the four play modes lround(0..3)) and the video window's two 500 ms timers to the
// playback rules.
void connectTransportCommands(VideoWindow &tree, Playback &playback, Displays &displays);

} // namespace zirbel::playback
