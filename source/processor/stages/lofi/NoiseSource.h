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

    std::array<float, kTableSize> levels; // the table's values times kScale
    std::uint64_t readCounter = 0;

    NoiseSource();

    // The noise values of `length` consecutive sample periods as pairs: channel 0 at 2k, every
    // further channel at 2k + 1. Nothing is drawn while noise is off, so switching it on later
    // continues where it stopped. With the mono sum both get the same value; otherwise the
    // channels take alternate entries, which makes a stereo chunk's pairs a run of the table.
    void drawNoise (bool noiseOn, bool monoSum, int numChannels, float* pairs, int length) noexcept
    {
        if (! noiseOn || numChannels == 0)
        {
            std::fill (pairs, pairs + 2 * length, 0.0f);
            return;
        }

        const auto at = [this] (std::uint64_t index)
        {
            return levels[static_cast<std::size_t> (index % kTableSize)];
        };
        auto counter = readCounter;
        if (monoSum || numChannels == 1)
        {
            for (int k = 0; k < length; ++k)
            {
                pairs[2 * k] = at (counter++);
                pairs[2 * k + 1] = monoSum ? pairs[2 * k] : 0.0f;
            }
        }
        else
        {
            const auto start = static_cast<std::size_t> (counter % kTableSize);
            const auto count = static_cast<std::size_t> (2 * length);
            const auto first = std::min (count, levels.size() - start);
            std::copy_n (levels.begin() + static_cast<std::ptrdiff_t> (start), first, pairs);
            std::copy_n (levels.begin(), count - first, pairs + first);
            counter += count;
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
