/*
 * Checks saturate, quantise12 and addNoise by calling them directly on single floats, with no
 * processor involved. A table of inputs and expected outputs covers the knees, full scale,
 * overflow and NaN. Two sweeps then cover what single points cannot show: that the saturated
 * output never falls or climbs faster than its input, and that the quantiser yields 4096 distinct
 * levels.
 */
#include "source/processor/stages/lofi/NoiseAdd.h"
#include "source/processor/stages/lofi/RailSaturator.h"
#include "source/processor/stages/lofi/TwelveBitQuantiser.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace
{
struct Case
{
    const char* stage;
    float (*function) (float);
    float input;
    float expected;
    float tolerance;
};

// The table holds one-argument functions, so these wrappers fix the noise value. With 0.0001,
// input 0.99995 would reach 1.00005 and is expected back as 1.
float addSmallNoise (float y) { return crvd::addNoise (y, 0.0001f); }
float addNegativeNoise (float y) { return crvd::addNoise (y, -0.01f); }

TEST (LoFiStages, ValuesAtTheKneesAndLimits)
{
    const Case cases[] = {
        { "saturate", crvd::saturate, 0.0f, 0.0f, 0.0f },
        { "saturate", crvd::saturate, 0.5f, 0.5f, 1.0e-7f },
        { "saturate", crvd::saturate, 0.884375f, 0.884375f, 1.0e-6f }, // top of the linear part
        { "saturate", crvd::saturate, -0.90625f, -0.90625f, 1.0e-6f }, // bottom of the linear part
        { "saturate", crvd::saturate, 0.9f, 0.8982f, 1.0e-4f },
        { "saturate", crvd::saturate, 1.0f, 0.9370f, 1.0e-4f },
        { "saturate", crvd::saturate, 2.0f, 0.946875f, 1.0e-6f },
        { "saturate", crvd::saturate, -0.95f, -0.9377f, 1.0e-4f },
        { "saturate", crvd::saturate, -1.0f, -0.9548f, 1.0e-4f },
        { "saturate", crvd::saturate, -2.0f, -0.96875f, 1.0e-6f },
        { "saturate", crvd::saturate, 3.0e38f, 0.0f, 0.0f }, // 16 x overflows
        { "saturate", crvd::saturate, -3.0e38f, 0.0f, 0.0f },
        { "saturate", crvd::saturate, std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f },
        { "quantise12", crvd::quantise12, 1.0f, 1.0f, 0.0f },
        { "quantise12", crvd::quantise12, -1.0f, -1.0f, 0.0f },
        { "quantise12", crvd::quantise12, 0.0f, -1.0f / 4095.0f, 1.0e-8f },
        { "quantise12", crvd::quantise12, 0.5f, 3071.0f / 4095.0f * 2.0f - 1.0f, 1.0e-7f },
        { "quantise12", crvd::quantise12, 1.5f, 1.0f, 0.0f },
        { "quantise12", crvd::quantise12, -7.0f, -1.0f, 0.0f },
        { "addNoise", addSmallNoise, 0.99995f, 1.0f, 0.0f },   // clamped at full scale
        { "addNoise", addSmallNoise, 1.2f, 1.2001f, 2.0e-7f }, // already beyond: unclamped
        { "addNoise", addSmallNoise, 0.5f, 0.5001f, 2.0e-7f },
        { "addNoise", addNegativeNoise, -0.995f, -1.0f, 0.0f },
        { "addNoise", addNegativeNoise, -1.5f, -1.51f, 2.0e-7f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.stage) + "(" + std::to_string (c.input) + ")");
        // A tolerance of 0 demands an exact match, and a NaN result fails whatever the tolerance,
        // so the NaN row passes only if the output is 0.
        EXPECT_NEAR (c.function (c.input), c.expected, c.tolerance);
    }
}

TEST (LoFiStages, SaturationIsMonotonicAndSmooth)
{
    float previous = crvd::saturate (-3.0f);
    for (float y = -3.0f; y <= 3.0f; y += 0.0005f)
    {
        const float v = crvd::saturate (y);
        ASSERT_GE (v, previous) << y;
        ASSERT_LE (v - previous, 0.0005f + 1.0e-6f) << y; // slope never above 1
        previous = v;
    }
}

TEST (LoFiStages, QuantiserHas4096EvenSteps)
{
    std::set<float> levels;
    // Inputs lie 0.00002 apart and a step is 2/4095, about 0.00049, so some 24 inputs fall within
    // a step and no level is skipped.
    for (int i = -50000; i <= 50000; ++i)
        levels.insert (crvd::quantise12 (float (i) / 50000.0f));
    EXPECT_EQ (levels.size(), 4096u);
    // The set is sorted, so its first two entries are neighbouring levels at the bottom of the
    // range.
    EXPECT_NEAR (*std::next (levels.begin()) - *levels.begin(), 2.0f / 4095.0f, 1.0e-6f);
}
} // namespace
