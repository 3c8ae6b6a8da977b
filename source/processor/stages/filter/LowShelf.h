#pragma once

#include "source/processor/math/PortableMath.h"
#include "SecondOrderRecursion.h"

#include <cmath>

namespace crvd
{
// Fixed cookbook low shelf: +4 dB below 90 Hz, slope 1. Passes its input unchanged until prepared.
// As in LowpassSection the feedback signs are folded into c1 and c2 (the cookbook's -a1 and -a2,
// negated exactly), so both run the same recursion.
struct LowShelf
{
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, c1 = 0.0f, c2 = 0.0f;

    static constexpr float kAngularCorner = 565.4867f; // 2 pi x 90 Hz

    void prepare (float sampleRate) noexcept
    {
        const float A = portable::pow10 (0.1f);
        const float w0 = kAngularCorner / sampleRate;
        const auto [sn, cs] = portable::sinCos (w0);
        const float alpha = sn / 2.0f * std::sqrt (2.0f);
        const float k = 2.0f * std::sqrt (A) * alpha;
        const float a0 = (A + 1.0f) + (A - 1.0f) * cs + k;

        b0 = A * ((A + 1.0f) - (A - 1.0f) * cs + k) / a0;
        b1 = 2.0f * A * ((A - 1.0f) - (A + 1.0f) * cs) / a0;
        b2 = A * ((A + 1.0f) - (A - 1.0f) * cs - k) / a0;
        c1 = 2.0f * ((A - 1.0f) + (A + 1.0f) * cs) / a0;
        c2 = -(((A + 1.0f) + (A - 1.0f) * cs - k) / a0);
    }

    float process (float x) noexcept
    {
        const float y = stepRecursion (*this, x);
        if (std::isfinite (y))
            return y;
        reset();
        return x;
    }

    void reset() noexcept { x1 = x2 = y1 = y2 = 0.0f; }
};
} // namespace crvd
