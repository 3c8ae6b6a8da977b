#pragma once

namespace crvd
{
// Whole samples in `seconds`, rounded down and saturating at a billion: a host may announce any
// rate, even one whose counts an int cannot hold, or NaN (which gives none).
constexpr int samplesIn (double seconds, double sampleRate) noexcept
{
    constexpr double kMostSamples = 1.0e9;
    const double samples = sampleRate * seconds;
    return samples >= kMostSamples ? static_cast<int> (kMostSamples) : samples > 0.0 ? static_cast<int> (samples) : 0;
}
} // namespace crvd
