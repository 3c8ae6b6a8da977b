/*
 * Checks the low-pass biquad section and the low shelf, partly from their coefficients and partly
 * by running samples through process. Coefficients made by setCoefficients or prepare are read
 * from the public fields and put into the transfer function, which gives the gain at a frequency
 * without measuring a signal. Tests of recovery from non-finite samples first run a steady input,
 * so that there is state to clear. Both filters add their feedback terms, so the denominators here
 * subtract c1 and c2.
 */
#include "source/processor/stages/filter/LowShelf.h"
#include "source/processor/stages/filter/LowpassSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>

namespace
{
using crvd::LowpassSection;
using crvd::LowShelf;

// Magnitude of a biquad y = b0 x + b1 x1 + b2 x2 + c1 y1 + c2 y2 at a normalised frequency.
double sectionMagnitude (const LowpassSection& s, double normalisedFrequency)
{
    // This is z^-1 on the unit circle. The frequency is a fraction of the sample rate, so 0.5 is
    // Nyquist.
    const auto z1 = std::polar (1.0, -2.0 * 3.14159265358979323846 * normalisedFrequency);
    const auto z2 = z1 * z1;
    return std::abs ((double (s.b0) + double (s.b1) * z1 + double (s.b2) * z2)
                     / (1.0 - double (s.c1) * z1 - double (s.c2) * z2));
}

// Returns the last output. The default length is about 0.45 s at 44100 Hz, long enough for the 50
// Hz sections to settle.
float settleOnConstant (LowpassSection& s, float value, int samples = 20000)
{
    float y = 0.0f;
    for (int i = 0; i < samples; ++i)
        y = s.process (value);
    return y;
}

TEST (LowpassSection, UnityGainAtZeroHertz)
{
    for (float cutoff : { 50.0f, 500.0f, 5000.0f, 19000.0f })
        for (float r : { 0.005f, 0.016f, 0.1f })
        {
            LowpassSection s;
            s.setCoefficients (cutoff, r, 44100.0f);
            // Float coefficients: the rounding of (1 - cos w0) dominates at low cutoffs.
            const float tolerance = cutoff < 100.0f ? 3.0e-3f : 1.0e-4f;
            // At 0 Hz z^-1 is 1, so the gain is the plain sum of the b terms over 1 - c1 - c2.
            // With a 50 Hz cutoff, 1 - cos w0 is about 2.5e-5, only some 400 float steps below 1,
            // hence the wider tolerance there.
            EXPECT_NEAR ((double (s.b0) + s.b1 + s.b2) / (1.0 - s.c1 - s.c2), 1.0, tolerance) << cutoff << " " << r;
            EXPECT_NEAR (settleOnConstant (s, 0.25f), 0.25f, 0.25f * tolerance);
        }
}

TEST (LowpassSection, CutoffBelowTheNormalisedLimitActsAsTheLimit)
{
    struct Case
    {
        float sampleRate, below, limit;
    };
    // The normalised cutoff is held between 0.001 and 0.45: 44.1 / 44100 and 96 / 96000 are the
    // lower limit, 19845 / 44100 the upper. In the third case the field named below holds a cutoff
    // above the upper limit.
    for (const auto& c :
         { Case { 44100.0f, 20.0f, 44.1f }, Case { 96000.0f, 50.0f, 96.0f }, Case { 44100.0f, 30000.0f, 19845.0f } })
    {
        LowpassSection a, b;
        a.setCoefficients (c.below, 0.016f, c.sampleRate);
        b.setCoefficients (c.limit, 0.016f, c.sampleRate);
        EXPECT_FLOAT_EQ (a.b0, b.b0);
        EXPECT_FLOAT_EQ (a.c1, b.c1);
        EXPECT_FLOAT_EQ (a.c2, b.c2);
    }
}

TEST (LowpassSection, ResonanceSetsQ)
{
    // Q = 30 x control, limited to 0.1 .. 20. The peak of one section for Q well above 0.707 is about Q.
    LowpassSection top;
    top.setCoefficients (1000.0f, crvd::mapResonance (0.2f), 44100.0f); // Q 3
    double peak = 0.0;
    for (double f = 100.0; f < 5000.0; f += 1.0)
        peak = std::max (peak, sectionMagnitude (top, f / 44100.0));
    // Two equal sections in series double the decibels: a peak slightly over 3 is about 9.7 dB for
    // one and 19.3 dB for the pair.
    const double pairPeakDb = 2.0 * 20.0 * std::log10 (peak);
    EXPECT_NEAR (pairPeakDb, 19.2, 0.5);

    // Beyond the Q limits the coefficients stop changing.
    LowpassSection a, b;
    // A resonance of 1 asks for a Q of 30 and gets 20, the same as 20/30 does; 0 gets 0.1. c2 is
    // compared because it depends on Q.
    a.setCoefficients (1000.0f, 1.0f, 44100.0f);
    b.setCoefficients (1000.0f, 20.0f / 30.0f, 44100.0f);
    EXPECT_FLOAT_EQ (a.c2, b.c2);
    a.setCoefficients (1000.0f, 0.0f, 44100.0f);
    b.setCoefficients (1000.0f, 0.1f / 30.0f, 44100.0f);
    EXPECT_FLOAT_EQ (a.c2, b.c2);

    EXPECT_FLOAT_EQ (crvd::mapResonance (0.032f), 0.016f);
}

TEST (LowpassSection, AttenuatesTwelveDecibelsPerOctaveAboveCutoff)
{
    LowpassSection s;
    s.setCoefficients (500.0f, 0.016f, 44100.0f);
    const double at4k = 20.0 * std::log10 (sectionMagnitude (s, 4000.0 / 44100.0));
    const double at8k = 20.0 * std::log10 (sectionMagnitude (s, 8000.0 / 44100.0));
    // The analogue slope is 12 dB; the digital section falls faster towards Nyquist, and the
    // difference here comes to about 13.5 dB.
    EXPECT_NEAR (at4k - at8k, 12.0, 1.5);
}

// The sections compute b0 as b1 halved, which is the cookbook's (1 - cs) / (2 a0) only while b1
// stays a normal float: checked for every normalised cutoff the sections take (a step of 64
// floats) at the ends and the middle of the resonance range and beyond its Q limits.
TEST (LowpassSection, HalvedB1IsTheCookbooksB0)
{
    for (const float resonance : { 0.0f, 0.005f, 0.016f, 0.1f, 1.0f })
    {
        const auto next = [] (float w)
        {
            for (int step = 0; step < 64; ++step)
                w = std::nextafter (w, 1.0f);
            return w;
        };
        int checked = 0;
        for (float w = LowpassSection::kMinNormalisedCutoff; w <= LowpassSection::kMaxNormalisedCutoff;
             w = next (w), ++checked)
        {
            LowpassSection s;
            // With a sample rate of 1 the cutoff argument is the normalised cutoff itself, so w
            // reaches the section without a rounded division.
            s.setCoefficients (w, resonance, 1.0f);
            const auto [sn, cs] = crvd::portable::sinCos (6.2831855f * w);
            const float q = std::min (std::max (LowpassSection::kResonanceToQ * resonance, LowpassSection::kMinQ),
                                      LowpassSection::kMaxQ);
            const float a0 = 1.0f + sn / (2.0f * q);
            const float cookbook = (1.0f - cs) / (2.0f * a0);
            // Compares bits, so a difference in the last place fails. The expected value therefore
            // uses the same portable sine and cosine and float arithmetic throughout.
            ASSERT_EQ (std::memcmp (&s.b0, &cookbook, sizeof (float)), 0) << "w " << w << " resonance " << resonance;
        }
        // Keeps a sweep that ends early from passing unnoticed. From 0.001 to 0.45 there are about
        // 73.6 million floats, or some 1.15 million steps of 64.
        EXPECT_GT (checked, 100000);
    }
}

TEST (LowpassSection, NonFiniteOutputClearsTheSection)
{
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity() })
    {
        LowpassSection s;
        s.setCoefficients (800.0f, 0.05f, 48000.0f);
        // Fills the state with nonzero values, so that the zeros checked below can only come from
        // clearing. Left in y1 and y2, a non-finite output would feed back into every later
        // sample.
        settleOnConstant (s, 0.5f, 1000);
        EXPECT_EQ (s.process (bad), 0.0f);
        EXPECT_EQ (s.x1, 0.0f);
        EXPECT_EQ (s.x2, 0.0f);
        EXPECT_EQ (s.y1, 0.0f);
        EXPECT_EQ (s.y2, 0.0f);
        // Filtering goes on as from silence.
        LowpassSection fresh = s;
        EXPECT_EQ (s.process (0.3f), fresh.process (0.3f));
        EXPECT_TRUE (std::isfinite (s.process (0.3f)));
    }
}

TEST (LowShelf, UnpreparedShelfPassesInput)
{
    LowShelf shelf;
    for (float x : { 0.0f, 0.5f, -1.0f, 3.0f })
        EXPECT_EQ (shelf.process (x), x);
}

TEST (LowShelf, FourDecibelsBelowTheCornerAndFlatAbove)
{
    for (float sr : { 44100.0f, 48000.0f, 96000.0f })
    {
        LowShelf shelf;
        shelf.prepare (sr);
        const double dcGain = (shelf.b0 + shelf.b1 + shelf.b2) / (1.0 - shelf.c1 - shelf.c2);
        // 4 dB is a gain of 10^(4/20), about 1.585.
        EXPECT_NEAR (dcGain, std::pow (10.0, 0.2), 3.0e-3) << sr;
        // At Nyquist z^-1 is -1, so the b1 and c1 terms change sign while the second-order terms
        // keep theirs.
        const double nyquistGain = (shelf.b0 - shelf.b1 + shelf.b2) / (1.0 + shelf.c1 - shelf.c2);
        EXPECT_NEAR (nyquistGain, 1.0, 1.0e-3) << sr;
    }
}

TEST (LowShelf, NonFiniteOutputClearsAndPassesInput)
{
    LowShelf shelf;
    shelf.prepare (44100.0f);
    for (int i = 0; i < 100; ++i)
        shelf.process (0.5f);
    const float inf = std::numeric_limits<float>::infinity();
    // Where LowpassSection answers with 0, the shelf hands the input on, even an infinite one; the
    // cleared state is what makes the next finite sample come out finite.
    EXPECT_EQ (shelf.process (inf), inf);
    EXPECT_EQ (shelf.x1, 0.0f);
    EXPECT_EQ (shelf.y1, 0.0f);
    EXPECT_EQ (shelf.y2, 0.0f);
    EXPECT_TRUE (std::isfinite (shelf.process (0.5f)));
}
} // namespace
