/*
 * Fills each new NoiseSource's table with scaled normal values, so drawNoise only has to copy
 * them. The constructor takes a process-wide index, derives a seed from it and generates the
 * table.
 */
#include "NoiseSource.h"
#include "source/processor/math/PortableMath.h"

#include <cmath>
#include <random>

namespace crvd
{
std::atomic<std::uint32_t> instanceCounter { 0 };

std::uint32_t noiseSeedForInstance (std::uint32_t instanceIndex) noexcept
{
    // Unsigned 32-bit arithmetic is the modulo 2^32 the seed is defined with.
    return 4242u + instanceIndex * 2654435761u;
}

void fillStandardNormalTable (std::array<float, NoiseSource::kTableSize>& table, std::uint32_t seed)
{
    std::mt19937 generator (seed);
    auto uniform = [&generator]
    {
        const auto o = static_cast<std::uint32_t> (generator());
        // The top 24 bits fit a float exactly, giving -1 up to just below 1; o = 2^31 gives 0.
        return static_cast<float> (o >> 8) * (1.0f / 16777216.0f) * 2.0f - 1.0f;
    };

    for (std::size_t i = 0; i < table.size(); i += 2)
    {
        float u = 0.0f, v = 0.0f, s = 0.0f;
        // Redrawing on a zero keeps s above 0, so the logarithm and division below stay finite.
        do
        {
            u = uniform();
            v = uniform();
            s = u * u + v * v;
        } while (s >= 1.0f || u == 0.0f || v == 0.0f);

        const float m = std::sqrt (-2.0f * portable::log (s) / s);
        table[i] = m * u;
        table[i + 1] = m * v;
    }
}

NoiseSource::NoiseSource()
{
    const auto index = instanceCounter.fetch_add (1);
    fillStandardNormalTable (levels, noiseSeedForInstance (index));
    for (auto& level : levels)
        level *= kScale;
    readCounter = 0;
}
} // namespace crvd
