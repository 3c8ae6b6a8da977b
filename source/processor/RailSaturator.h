#pragma once

#include "PortableMath.h"

#include <algorithm>
#include <cmath>

namespace crvd
{
// An amplifier output running into its supply rails: linear up to the knees, then an
// exponential approach to a limit short of the rail. The positive side bends earlier.
struct RailSaturator
{
    static constexpr float kInputScale = 16.0f;
    static constexpr float kRailVoltage = 16.0f;
    static constexpr float kHeadroom = 1.5f;
    static constexpr float kPositiveLoss = 0.35f;
    static constexpr float kPositiveKnee = 14.15f;
    static constexpr float kNegativeKnee = -14.5f;
    static constexpr float kOutputScale = 0.0625f;
    static constexpr float kPositiveLimit = 15.15f; // knee + 1: slope 1 at the knee
    static constexpr float kNegativeLimit = -15.5f;

    static float saturate (float y) noexcept
    {
        const float u = kInputScale * y;
        if (! std::isfinite (u))
            return 0.0f;

        float v = u;
        if (u > kPositiveKnee)
            v = kPositiveLimit - portable::exp (-(u - kPositiveKnee));
        else if (u < kNegativeKnee)
            v = kNegativeLimit + portable::exp (u - kNegativeKnee);
        return v * kOutputScale;
    }
};

inline float saturate (float y) noexcept { return RailSaturator::saturate (y); }

namespace detail
{
// q / 4095 x 2 - 1 for every 12-bit code, computed once at compile time: the audio path looks the
// level up instead of dividing.
struct Quantise12Levels
{
    float level[4096] {};

    constexpr Quantise12Levels()
    {
        for (int q = 0; q < 4096; ++q)
            level[q] = static_cast<float> (q) / 4095.0f * 2.0f - 1.0f;
    }
};

inline constexpr Quantise12Levels kQuantise12Levels {};
} // namespace detail

// Requantisation to 12 bits over -1..+1. Truncation maps 0 to -1/4095, a small negative offset.
inline float quantise12 (float y) noexcept
{
    float t = (0.5f * y + 0.5f) * 4095.0f;
    t = std::min (std::max (t, 0.0f), 4095.0f);
    return detail::kQuantise12Levels.level[static_cast<int> (t)];
}

// Noise may not push an in-range sample beyond full scale; a sample already beyond keeps its excess.
inline float addNoise (float y, float n) noexcept
{
    const float s = y + n;
    if (y < -1.0f || y > 1.0f)
        return s;
    return std::min (std::max (s, -1.0f), 1.0f);
}
} // namespace crvd
