#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

namespace crvd
{
// Constant hiss from a table of standard normal values made once per processor. Each processor
// of a process gets its own seed, so two instances on a stereo pair do not hiss identically.
struct NoiseSource
{
    static constexpr int kTableSize = 16384;
    static constexpr float kScale = 0.00017783f; // -75 dB

    std::array<float, kTableSize> table;
    std::uint64_t readCounter = 0;

    NoiseSource();

    // The noise values of `length` consecutive sample periods: a for channel 0, b for every further
    // channel. Nothing is drawn while noise is off, so switching it on later continues where it
    // stopped. With the mono sum both get the same value; otherwise the channels take alternate
    // entries. The counter is kept in a register for the run.
    void drawNoise (bool noiseOn, bool monoSum, int numChannels, float* a, float* b, int length) noexcept
    {
        if (! noiseOn)
        {
            std::fill (a, a + length, 0.0f);
            std::fill (b, b + length, 0.0f);
            return;
        }

        auto counter = readCounter;
        const auto at = [this] (std::uint64_t index) { return table[static_cast<std::size_t> (index % kTableSize)] * kScale; };
        if (monoSum)
        {
            for (int k = 0; k < length; ++k)
                a[k] = b[k] = at (counter++);
        }
        else if (numChannels >= 2)
        {
            for (int k = 0; k < length; ++k)
            {
                a[k] = at (counter++);
                b[k] = at (counter++);
            }
        }
        else
        {
            for (int k = 0; k < length; ++k)
            {
                a[k] = numChannels >= 1 ? at (counter++) : 0.0f;
                b[k] = 0.0f;
            }
        }
        readCounter = counter;
    }
};

// Process-wide count of constructed processors; it picks each one's noise seed.
extern std::atomic<std::uint32_t> instanceCounter;

std::uint32_t noiseSeedForInstance (std::uint32_t instanceIndex) noexcept;

// Standard normal values by the polar method from a 32-bit Mersenne Twister with the given seed.
void fillStandardNormalTable (std::array<float, NoiseSource::kTableSize>& table, std::uint32_t seed);
} // namespace crvd
