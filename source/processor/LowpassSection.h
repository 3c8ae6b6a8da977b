#pragma once

#include "PortableMath.h"

#include <algorithm>
#include <cmath>

namespace crvd
{
// One second-order low-pass section (cookbook form). Coefficients are pre-divided by a0 and the
// feedback signs are folded into c1 and c2, so process() is a plain sum of five products.
struct LowpassSection
{
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, c1 = 0.0f, c2 = 0.0f;

    static constexpr float kResonanceToQ = 30.0f;
    static constexpr float kMinQ = 0.1f;
    static constexpr float kMaxQ = 20.0f;
    static constexpr float kMinNormalisedCutoff = 0.001f;
    static constexpr float kMaxNormalisedCutoff = 0.45f;

    void setCoefficients (float cutoffHz, float resonanceControl, float sampleRate) noexcept
    {
        const float w = std::min (std::max (cutoffHz / sampleRate, kMinNormalisedCutoff), kMaxNormalisedCutoff);
        const float w0 = 6.2831855f * w;
        const auto [sn, cs] = portable::sinCos (w0);
        const float q = std::min (std::max (kResonanceToQ * resonanceControl, kMinQ), kMaxQ);
        const float alpha = sn / (2.0f * q);
        const float a0 = 1.0f + alpha;

        b0 = (1.0f - cs) / (2.0f * a0);
        b1 = (1.0f - cs) / a0;
        b2 = b0;
        c1 = 2.0f * cs / a0;
        c2 = -(1.0f - alpha) / a0;
    }

    // Both sections of a channel always share coefficients; copying saves a second sin/cos.
    void copyCoefficientsFrom (const LowpassSection& other) noexcept
    {
        b0 = other.b0;
        b1 = other.b1;
        b2 = other.b2;
        c1 = other.c1;
        c2 = other.c2;
    }

    float process (float x) noexcept
    {
        const float y = b0 * x + b1 * x1 + b2 * x2 + c1 * y1 + c2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;

        if (! std::isfinite (y))
        {
            reset();
            return 0.0f;
        }
        return y;
    }

    void reset() noexcept { x1 = x2 = y1 = y2 = 0.0f; }
};

// Resonance parameter value to the control value the sections take (applied before smoothing).
constexpr float mapResonance (float parameterValue) noexcept { return 0.5f * parameterValue; }
} // namespace crvd
