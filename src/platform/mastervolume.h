#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

// The system master volume: the volume of the sound server's default sink (PulseAudio, or
// PipeWire's pulse server), on the player's scale 0..65535.
namespace zirbel::platform {

// The player's scale maps linearly onto the server's 0..100 % (0..PA_VOLUME_NORM, which is
// 65536), rounded so that every value comes back exactly from what it was mapped to. A
// server volume above 100 % reads as 65535; a value outside 0..65535 is taken as the
// nearer end.
std::uint32_t toPulseVolume(int value);
int fromPulseVolume(std::uint32_t volume);

// One connection to the sound server, kept open between calls: the volume slider sets the
// volume many times a second while it is dragged. libpulse is loaded by the first call (a
// call fails when it cannot be loaded), and the connection is made on the first call
// (from the environment as it is then: PULSE_SERVER and the client configuration) and made
// again on the next call after the server dropped it. Every call returns within Timeout;
// after a server that did not answer in time, calls fail at once for HoldOff rather than
// stall the user interface again and again. Calls may come from any thread; they run one
// at a time.
class MasterVolume
{
public:
    static constexpr std::chrono::milliseconds Timeout{500};
    static constexpr std::chrono::milliseconds HoldOff{3000};

    MasterVolume();
    // Other limits than the player's (tests show the time-out and the hold-off with short
    // ones instead of waiting for the player's).
    MasterVolume(std::chrono::milliseconds timeout, std::chrono::milliseconds holdOff);
    ~MasterVolume();
    MasterVolume(const MasterVolume &) = delete;
    MasterVolume &operator=(const MasterVolume &) = delete;

    // The default sink's volume: its loudest channel (a balance set elsewhere leaves the
    // loudest channel at the volume the user chose). Nothing when it could not be read.
    std::optional<int> read();

    // Sets every channel of the default sink to value; true when the server accepted it.
    bool write(int value);

private:
    struct Private;
    std::unique_ptr<Private> m_d;
};

// The master volume of the process-wide connection, as the player uses it. A failure is
// silent: masterVolume gives 0, setMasterVolume false. readMasterVolume tells a failed
// read from a volume of 0, so that the exit gives back only a volume that was read.
std::optional<int> readMasterVolume();
int masterVolume();
bool setMasterVolume(int value);

} // namespace zirbel::platform
