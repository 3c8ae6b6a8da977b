#pragma once

#include "source/processor/math/PortableMath.h"
#include "SecondOrderRecursion.h"
#include "source/processor/stages/StageValues.h"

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

    // The coefficients setCoefficients computes, for a float or a register of lanes; b2 is b0.
    template <typename Value>
    struct Tuning
    {
        Value b0, b1, c1, c2;
    };

    // The cookbook's angle w0 for a cutoff: the lanes compute its sine and cosine in their own form.
    template <typename Value>
    static Value angleOf (Value cutoffHz, Value sampleRate) noexcept
    {
        return 6.2831855f
               * StageValues<Value>::limited (cutoffHz / sampleRate, kMinNormalisedCutoff, kMaxNormalisedCutoff);
    }

    template <typename Value>
    static Tuning<Value> tuningFor (Value sn, Value cs, Value resonanceControl) noexcept
    {
        const Value q = StageValues<Value>::limited (kResonanceToQ * resonanceControl, kMinQ, kMaxQ);
        const Value alpha = sn / (2.0f * q);
        const Value a0 = 1.0f + alpha;
        // b0 = (1 - cs) / (2 a0) is b1 halved exactly: scaling by two commutes with rounding for
        // normal values, and b1 is at least about 1e-6 (w >= 0.001, a0 <= 6).
        const Value b1 = (1.0f - cs) / a0;
        return { 0.5f * b1, b1, 2.0f * cs / a0, -(1.0f - alpha) / a0 };
    }

    void setCoefficients (float cutoffHz, float resonanceControl, float sampleRate) noexcept
    {
        const auto [sn, cs] = portable::sinCos (angleOf (cutoffHz, sampleRate));
        const Tuning<float> t = tuningFor (sn, cs, resonanceControl);
        b0 = t.b0;
        b1 = t.b1;
        b2 = t.b0;
        c1 = t.c1;
        c2 = t.c2;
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
        const float y = stepRecursion (*this, x);
        if (std::isfinite (y))
            return y;
        reset();
        return 0.0f;
    }

    void reset() noexcept { x1 = x2 = y1 = y2 = 0.0f; }
};

// Resonance parameter value to the control value the sections take (applied before smoothing).
constexpr float mapResonance (float parameterValue) noexcept { return 0.5f * parameterValue; }
} // namespace crvd
