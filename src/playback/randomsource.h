#pragma once

#include <cstdint>

namespace zirbel::playback {

// The player's pseudo-random numbers: uniform in [0, 1), from the same fixed seed in every
// run, so a random play order repeats from one start of the program to the next.
class RandomSource
{
public:
    double next()
    {
        // splitmix64: small, fast, and the same on every platform.
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        return double(z >> 11) * 0x1.0p-53;
    }

private:
    std::uint64_t m_state = 0x5A1B2E1C0FFEEULL;
};

} // namespace zirbel::playback
