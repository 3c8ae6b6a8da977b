#include "tools/corvid-plots/MagnitudeResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

// Every number the guide prints about the filter, measured on the shipped processor the way the
// guide states it: "gain" is the output level relative to the input (0 dB = unchanged), and "the
// passband level" is the gain just below the corner, where only the make-up gain acts (+4.1 dB).
namespace
{
using namespace crvd::plots;

constexpr double kSampleRate = 44100.0;

double gainDb (float cutoffHz, float resonance, double frequencyHz, double sampleRate = kSampleRate)
{
    return gainDbAt (measureImpulseResponse (cutoffHz, resonance, sampleRate), frequencyHz, sampleRate);
}

struct Peak
{
    double gainDb, frequencyHz;
};

Peak peakBetween (const std::vector<float>& impulseResponse, double lowHz, double highHz)
{
    Peak peak { -1.0e9, 0.0 };
    for (double f : logSpacedFrequencies (lowHz, highHz, 801))
        if (const double g = gainDbAt (impulseResponse, f, kSampleRate); g > peak.gainDb)
            peak = { g, f };
    return peak;
}

// The level between the low shelf and the corner: the open filter at 1 kHz.
double passbandDb() { return gainDb (20000.0f, 0.032f, 1000.0); }

// "The lowest bass comes out about 8 dB louder than it went in (30 Hz and below); the lift eases
// to about 6 dB at 90 Hz and to the passband's 4 dB by 200 Hz", relative to the input, with the
// default resonance and the Cut-Off well above.
TEST (GuideFilterNumbers, LowEndLiftRelativeToTheInput)
{
    struct Case
    {
        double hz, printedDb;
    };
    for (const auto& c :
         { Case { 20.0, 8.0 }, Case { 30.0, 8.0 }, Case { 90.0, 6.0 }, Case { 200.0, 4.0 }, Case { 1000.0, 4.0 } })
        EXPECT_NEAR (gainDb (20000.0f, 0.032f, c.hz), c.printedDb, 0.35) << c.hz << " Hz";
}

// "above it, the level drops by 24 dB per octave": one octave to the next, well above the corner.
TEST (GuideFilterNumbers, TwentyFourDbPerOctaveAboveTheCutoff)
{
    const auto ir = measureImpulseResponse (200.0f, 0.032f, kSampleRate);
    EXPECT_NEAR (gainDbAt (ir, 3200.0, kSampleRate) - gainDbAt (ir, 1600.0, kSampleRate), -24.0, 0.5);
}

// "Up to about 4.7 the level falls steadily towards the corner; from there a peak forms just
// below the Cut-Off. At 6.0 it stands about 1.5 dB above the passband level."
TEST (GuideFilterNumbers, APeakFormsFromResonanceAbout4Point7)
{
    const auto largestRise = [] (float resonance)
    {
        const auto ir = measureImpulseResponse (2000.0f, resonance, kSampleRate);
        double previous = 1.0e9, rise = -1.0e9;
        for (double f : logSpacedFrequencies (400.0, 2500.0, 400))
        {
            const double g = gainDbAt (ir, f, kSampleRate);
            rise = std::max (rise, g - previous);
            previous = g;
        }
        return rise;
    };
    EXPECT_LE (largestRise (0.045f), 0.0);
    EXPECT_GT (largestRise (0.05f), 0.0);

    const auto peak = peakBetween (measureImpulseResponse (2000.0f, 0.06f, kSampleRate), 400.0, 2500.0);
    EXPECT_NEAR (peak.gainDb - passbandDb(), 1.5, 0.3);
    EXPECT_LT (peak.frequencyHz, 2000.0);
}

// "At 20.0 the peak stands about 19 dB above the passband level (+23 dB relative to the input)"
// and "sits just below the Cut-Off".
TEST (GuideFilterNumbers, PeakAtResonanceTwentyAgainstPassbandAndInput)
{
    const auto peak = peakBetween (measureImpulseResponse (1000.0f, 0.2f, kSampleRate), 700.0, 1300.0);
    EXPECT_NEAR (peak.gainDb - passbandDb(), 19.0, 0.5);
    EXPECT_NEAR (peak.gainDb, 23.0, 0.5);
    EXPECT_NEAR (passbandDb(), 4.0, 0.2);
    EXPECT_LT (peak.frequencyHz, 1000.0);
    EXPECT_GT (peak.frequencyHz, 900.0);
}

// "At 1.0, with Cut-Off at 1 kHz, 300 Hz is already about 14 dB below the passband level (about
// -9.5 dB relative to the input)".
TEST (GuideFilterNumbers, SoftestCornerAt300HzAgainstPassbandAndInput)
{
    const double at300 = gainDb (1000.0f, 0.01f, 300.0);
    EXPECT_NEAR (at300 - passbandDb(), -14.0, 0.5);
    EXPECT_NEAR (at300, -9.5, 0.3);
}

// "The filter cannot go higher than 0.45 x the sample rate (19.8 kHz at 44.1 kHz), nor lower than
// 0.001 x the sample rate (44 Hz at 44.1 kHz, 96 Hz at 96 kHz). Turning Cut-Off beyond that changes
// nothing": the knob's ends give the response of the printed limits, and a setting just inside
// them differs.
TEST (GuideFilterNumbers, CutoffRangeEndsAtThePrintedFrequencies)
{
    struct Case
    {
        double sampleRate;
        float knobHz, limitHz, insideHz;
        double probeHz;
    };
    const Case cases[] = {
        { 44100.0, 20000.0f, 19845.0f, 19000.0f, 15000.0 },
        { 44100.0, 20.0f, 44.1f, 60.0f, 100.0 },
        { 96000.0, 20.0f, 96.0f, 130.0f, 200.0 },
    };
    for (const auto& c : cases)
    {
        const auto atKnob = gainDb (c.knobHz, 0.2f, c.probeHz, c.sampleRate);
        EXPECT_NEAR (atKnob, gainDb (c.limitHz, 0.2f, c.probeHz, c.sampleRate), 0.01) << c.limitHz << " Hz";
        EXPECT_GT (std::abs (atKnob - gainDb (c.insideHz, 0.2f, c.probeHz, c.sampleRate)), 0.5) << c.insideHz << " Hz";
    }
}
} // namespace
