#pragma once

#include <memory>

namespace zirbel::platform {

struct PulseLibrary;

// The balance of the player's own sound streams on the sound server (PulseAudio, or
// PipeWire's pulse server): every stream of this process (its application.process.id) gets
// its left-side channels at `left` and its right-side channels at `right` thousandths of its
// loudest channel, channels in the middle (centre, LFE) at their mean. The server scales the
// samples as it mixes them, so a change is heard at once, however much sound mpv and the
// server hold in their buffers.
//
// A stream that appears later (mpv opens its output again for a new medium or after the
// server came back) gets the balance as soon as the server announces it, also when the
// balance is centred: the server may give a new stream the volume its stream-restore module
// kept from an earlier run, and every run starts centred.
//
// Nothing here waits for the server: the connection, its subscription and every change run
// on a main loop thread of libpulse's, and set() only hands the values over. A connection the
// server dropped is made again by the next set().
class StreamBalance
{
public:
    // On the system's libpulse, loaded by the first set(); without one, set() does nothing.
    StreamBalance();
    explicit StreamBalance(const PulseLibrary *pulse);
    ~StreamBalance();
    StreamBalance(const StreamBalance &) = delete;
    StreamBalance &operator=(const StreamBalance &) = delete;

    // left and right in 0..1000.
    void set(int left, int right);

private:
    struct Private;
    std::unique_ptr<Private> m_d;
};

} // namespace zirbel::platform
