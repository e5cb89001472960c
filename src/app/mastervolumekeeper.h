#pragma once

#include <functional>
#include <optional>

namespace zirbel {

// The system master volume as the player changes it. The player asks the sound server only
// when it needs to: the volume is read just before the player's first change of it (or at a
// start without a stored volume, whose volume slider starts at the system's level), and the
// exit gives that volume back only when the player changed it. A change the user made in the
// desktop's mixer while the player never touched the volume is kept.
class MasterVolumeKeeper
{
public:
    struct Needs
    {
        // The sound server's master volume; nothing when it could not be read.
        std::function<std::optional<int>()> read;
        // Sets it; true when the server accepted it.
        std::function<bool(int)> write;
    };

    explicit MasterVolumeKeeper(Needs needs);

    // The master volume now, kept as the one to give back: for a start without a stored
    // volume. Nothing when it could not be read.
    std::optional<int> readAtStart();
    // Sets the master volume. Until a volume has been read, the one it replaces is read first.
    bool write(int value);
    // The exit's step: the volume read before the player's first change, written back when
    // the player changed it since. A volume that could not be read is never written: a
    // failed read must not mute the system.
    void giveBack();

private:
    Needs m_needs;
    std::optional<int> m_found;
    bool m_changed = false;
};

} // namespace zirbel
