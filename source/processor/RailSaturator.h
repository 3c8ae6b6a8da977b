#pragma once

#include "PortableMath.h"
#include "StageValues.h"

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

// The 12-bit stage's two halves, for a float or a register of lanes: the position whose
// truncation toward zero is the code, and the level of a code (converted to float).
template <typename Value>
inline Value twelveBitPosition (Value y) noexcept
{
    return StageValues<Value>::limited ((0.5f * y + 0.5f) * 4095.0f, 0.0f, 4095.0f);
}

template <typename Value>
constexpr Value twelveBitLevel (Value code) noexcept
{
    return code / 4095.0f * 2.0f - 1.0f;
}

namespace detail
{
// Every 12-bit code's level, computed once at compile time: the audio path looks the level up
// instead of dividing.
struct Quantise12Levels
{
    float level[4096] {};

    constexpr Quantise12Levels()
    {
        for (int q = 0; q < 4096; ++q)
            level[q] = twelveBitLevel (static_cast<float> (q));
    }
};

inline constexpr Quantise12Levels kQuantise12Levels {};
} // namespace detail

// Requantisation to 12 bits over -1..+1. Truncation maps 0 to -1/4095, a small negative offset.
inline float quantise12 (float y) noexcept
{
    return detail::kQuantise12Levels.level[static_cast<int> (twelveBitPosition (y))];
}

// Noise may not push an in-range sample beyond full scale; a sample already beyond keeps its excess.
template <typename Value>
inline Value addNoise (Value y, Value n) noexcept
{
    using Values = StageValues<Value>;
    const Value s = y + n;
    return Values::ifWithin (y, -1.0f, 1.0f, Values::limited (s, -1.0f, 1.0f), s);
}
} // namespace crvd
