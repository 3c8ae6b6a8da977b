#include "source/processor/math/PortableMath.h"
#include "source/processor/math/PortableMathLanes.h"
#include "support/CaseTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <limits>

// The four-lane forms' vectors of doubles pass only between functions inlined here (see
// PortableMathLanes.h), so GCC's note on their passing does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace
{
using namespace crvd;

std::uint32_t bitsOf (float v)
{
    std::uint32_t b;
    std::memcpy (&b, &v, sizeof b);
    return b;
}

float floatOf (std::uint32_t b)
{
    float v;
    std::memcpy (&v, &b, sizeof v);
    return v;
}

// Floats in their numeric order as integers: neighbours differ by one.
std::int64_t orderOf (float v)
{
    const auto b = static_cast<std::int64_t> (bitsOf (v) & 0x7fffffffu);
    return (bitsOf (v) >> 31) != 0 ? -b : b;
}

float floatAtOrder (std::int64_t order)
{
    return order < 0 ? floatOf (static_cast<std::uint32_t> (-order) | 0x80000000u)
                     : floatOf (static_cast<std::uint32_t> (order));
}

// The spacing of floats around a value's magnitude.
double ulpAt (double v)
{
    int exponent = 0;
    std::frexp (v, &exponent);
    return std::ldexp (1.0, std::max (exponent, -125) - 24);
}

struct Case
{
    const char* name;
    float (*function) (float);
    double (*reference) (double);
    float from, to;      // inclusive
    std::int64_t stride; // 1: every float of the range
};

void PrintTo (const Case& c, std::ostream* os) { *os << c.name; }

constexpr float kPi = 3.14159274f; // the float nearest pi, just above it
constexpr float kTwoToMinus24 = 5.96046448e-08f;

// The engine's arguments: sines and cosines of 2 pi fc / fs (0.001 to 0.45 of the sample rate,
// and the shelf's corner at any sample rate up to 768 kHz), 2^x of 0 to 6 octaves, e^x of the
// fall (-3 to 0) and of the saturator's knees (any negative value; below -87.3 the result is
// not a normal float), ln of the noise generator's radii (2^-46 to 1), 10^x of output levels and
// thresholds (decibels / 20, -4 to 0.6). The tuning's functions (sine, cosine, 2^x) and e^x are
// measured at every float of their ranges; ln and 10^x, computed once per table or control
// change, at every third. Between 0 and 2^-24 the results only approach 1 and are sampled.
const Case kCases[] = {
    { "Sine", [] (float x) { return portable::sinCos (x).sin; }, [] (double x) { return std::sin (x); }, 4.8828125e-4f,
      kPi, 1 },
    { "Cosine", [] (float x) { return portable::sinCos (x).cos; }, [] (double x) { return std::cos (x); },
      4.8828125e-4f, kPi, 1 },
    { "SineNearZero", [] (float x) { return portable::sinCos (x).sin; }, [] (double x) { return std::sin (x); },
      1.0e-30f, 4.8828125e-4f, 101 },
    { "CosineNearZero", [] (float x) { return portable::sinCos (x).cos; }, [] (double x) { return std::cos (x); }, 0.0f,
      4.8828125e-4f, 101 },
    { "Exp2", portable::exp2, [] (double x) { return std::exp2 (x); }, kTwoToMinus24, 6.0f, 1 },
    { "Exp2NearZero", portable::exp2, [] (double x) { return std::exp2 (x); }, 0.0f, kTwoToMinus24, 101 },
    { "Exp", portable::exp, [] (double x) { return std::exp (x); }, -87.33f, -kTwoToMinus24, 1 },
    { "ExpNearZero", portable::exp, [] (double x) { return std::exp (x); }, -kTwoToMinus24, 0.0f, 101 },
    { "Log", portable::log, [] (double x) { return std::log (x); }, 1.42108547e-14f, 0.99999994f, 3 },
    { "Pow10Negative", portable::pow10, [] (double x) { return std::pow (10.0, x); }, -4.0f, -kTwoToMinus24, 3 },
    { "Pow10Positive", portable::pow10, [] (double x) { return std::pow (10.0, x); }, kTwoToMinus24, 0.6f, 3 },
    { "Pow10NearZero", portable::pow10, [] (double x) { return std::pow (10.0, x); }, -kTwoToMinus24, kTwoToMinus24,
      101 },
};

class PortableMathAccuracy : public testing::TestWithParam<Case>
{
};

// Against the double-precision library function: the distance in floats from its value rounded
// to float, and the error as a fraction of an ulp of the float result.
TEST_P (PortableMathAccuracy, WithinOneUlpOfTheCorrectlyRoundedResult)
{
    const auto& c = GetParam();
    std::int64_t maxFloats = 0;
    double maxUlps = 0.0;
    float worst = c.from;
    std::int64_t count = 0;
    const std::int64_t last = orderOf (c.to);
    for (std::int64_t order = orderOf (c.from); order <= last; order += c.stride)
    {
        const float x = floatAtOrder (order);
        const float result = c.function (x);
        const double exact = c.reference (static_cast<double> (x));
        const float rounded = static_cast<float> (exact);
        const auto floats = std::abs (orderOf (result) - orderOf (rounded));
        const double ulps = std::abs (static_cast<double> (result) - exact) / ulpAt (exact);
        if (floats > maxFloats || ulps > maxUlps)
            worst = x;
        maxFloats = std::max (maxFloats, floats);
        maxUlps = std::max (maxUlps, ulps);
        ++count;
    }
    std::cout << c.name << ": " << count << " floats from " << c.from << " to " << c.to << ", at most " << maxFloats
              << " float(s) from the correctly rounded result, error at most " << maxUlps << " ulp (at " << worst
              << ")\n";
    EXPECT_LE (maxFloats, 1) << "at " << worst;
    EXPECT_LT (maxUlps, 0.501) << "at " << worst;
}

INSTANTIATE_TEST_SUITE_P (EngineArguments, PortableMathAccuracy, testing::ValuesIn (kCases), testsupport::CaseName());

TEST (PortableMath, ExactWhereTheResultIsExact)
{
    for (int k = -20; k <= 20; ++k)
        EXPECT_EQ (portable::exp2 (static_cast<float> (k)), std::ldexp (1.0f, k)) << k;
    EXPECT_EQ (portable::exp (0.0f), 1.0f);
    EXPECT_EQ (portable::pow10 (0.0f), 1.0f);
    EXPECT_EQ (portable::pow10 (1.0f), 10.0f);
    EXPECT_EQ (portable::pow10 (2.0f), 100.0f);
    EXPECT_EQ (portable::log (1.0f), 0.0f);
    EXPECT_EQ (portable::sinCos (0.0f).sin, 0.0f);
    EXPECT_EQ (portable::sinCos (0.0f).cos, 1.0f);
}

TEST (PortableMath, OutOfRangeArgumentsGiveTheLimits)
{
    const float infinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ (portable::exp2 (-200.0f), 0.0f);
    EXPECT_EQ (portable::exp2 (200.0f), infinity);
    EXPECT_EQ (portable::exp2 (-infinity), 0.0f);
    EXPECT_EQ (portable::exp (-1.0e30f), 0.0f);
    EXPECT_EQ (portable::exp (-infinity), 0.0f);
    EXPECT_EQ (portable::exp (100.0f), infinity);
    EXPECT_EQ (portable::pow10 (-50.0f), 0.0f);
    EXPECT_EQ (portable::pow10 (40.0f), infinity);
}

// Other quadrants than the engine's: the reduction's signs and swaps.
TEST (PortableMath, SineAndCosineInEveryQuadrant)
{
    for (float x = -12.0f; x <= 12.0f; x += 0.0137f)
    {
        const auto sc = portable::sinCos (x);
        EXPECT_NEAR (sc.sin, std::sin (static_cast<double> (x)), 1.2e-7) << x;
        EXPECT_NEAR (sc.cos, std::cos (static_cast<double> (x)), 1.2e-7) << x;
    }
}

#if defined(__SSE2__) || defined(__aarch64__)
// Each lane of the two-lane 2^x and of the four- and eight-lane forms gives the scalar form's bits, whichever value
// shares the register.
TEST (PortableMathLanes, EachLaneIsTheScalarResult)
{
    const float ranges[][2] = { { 4.8828125e-4f, kPi }, { -12.0f, 12.0f }, { 0.0f, 6.0f }, { -160.0f, 160.0f } };
    for (const auto& range : ranges)
    {
        const std::int64_t first = orderOf (range[0]), last = orderOf (range[1]);
        const std::int64_t stride = std::max<std::int64_t> (1, (last - first) / 400000);
        for (std::int64_t order = first; order + stride <= last; order += stride)
        {
            const float a = floatAtOrder (order), b = floatAtOrder (order + stride / 2 + 1);
            // The registers are built and read through memory, the same on SSE2 and NEON.
            const auto registerOf = [] (const float (&values)[4])
            {
                portable::lanes::Floats v;
                std::memcpy (&v, values, sizeof v);
                return v;
            };
            const auto store = [] (float (&values)[4], portable::lanes::Floats v)
            {
                std::memcpy (values, &v, sizeof v);
            };
            const float pairOfInputs[4] = { a, b, 0.0f, 0.0f };
            float s[4], c[4], e[4];
            store (e, portable::lanes::exp2 (registerOf (pairOfInputs)));
            const float inputs[2] = { a, b };
            for (int lane = 0; lane < 2; ++lane)
                ASSERT_EQ (bitsOf (e[lane]), bitsOf (portable::exp2 (inputs[lane]))) << inputs[lane];
            ASSERT_EQ (e[3], 0.0f);
            portable::lanes::Floats sinLanes, cosLanes;

            // The four-lane forms, with the values in other lanes and in another order.
            const float fours[4] = { b, a, -a, b * 0.75f };
            portable::lanes::sinCosOfFour (registerOf (fours), sinLanes, cosLanes);
            store (s, sinLanes);
            store (c, cosLanes);
            store (e, portable::lanes::exp2OfFour (registerOf (fours)));
            for (int lane = 0; lane < 4; ++lane)
            {
                const auto scalar = portable::sinCos (fours[lane]);
                ASSERT_EQ (bitsOf (s[lane]), bitsOf (scalar.sin)) << fours[lane];
                ASSERT_EQ (bitsOf (c[lane]), bitsOf (scalar.cos)) << fours[lane];
                ASSERT_EQ (bitsOf (e[lane]), bitsOf (portable::exp2 (fours[lane]))) << fours[lane];
            }

            // The eight-lane forms: each register's lanes their own results, in their own outputs.
            const float laterFours[4] = { -b, a * 0.5f, a, -b * 1.25f };
            portable::lanes::Floats laterSinLanes, laterCosLanes, exp2Lanes, laterExp2Lanes;
            portable::lanes::sinCosOfEight (registerOf (fours), registerOf (laterFours), sinLanes, cosLanes,
                                            laterSinLanes, laterCosLanes);
            portable::lanes::exp2OfEight (registerOf (fours), registerOf (laterFours), exp2Lanes, laterExp2Lanes);
            const struct
            {
                const float (&inputs)[4];
                portable::lanes::Floats sin, cos, exp2;
            } halves[] = { { fours, sinLanes, cosLanes, exp2Lanes },
                           { laterFours, laterSinLanes, laterCosLanes, laterExp2Lanes } };
            for (const auto& half : halves)
            {
                store (s, half.sin);
                store (c, half.cos);
                store (e, half.exp2);
                for (int lane = 0; lane < 4; ++lane)
                {
                    const auto scalar = portable::sinCos (half.inputs[lane]);
                    ASSERT_EQ (bitsOf (s[lane]), bitsOf (scalar.sin)) << half.inputs[lane];
                    ASSERT_EQ (bitsOf (c[lane]), bitsOf (scalar.cos)) << half.inputs[lane];
                    ASSERT_EQ (bitsOf (e[lane]), bitsOf (portable::exp2 (half.inputs[lane]))) << half.inputs[lane];
                }
            }
        }
    }
}
#endif
} // namespace
