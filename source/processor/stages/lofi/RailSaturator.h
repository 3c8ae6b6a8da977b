#pragma once

#include "source/processor/math/PortableMath.h"

#include <cmath>

namespace crvd
{
// An amplifier output running into its supply rails: linear up to the knees, then an
// exponential approach to a limit short of the rail. The positive side bends earlier.
struct RailSaturator
{
    static constexpr float kInputScale = 16.0f;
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
} // namespace crvd
