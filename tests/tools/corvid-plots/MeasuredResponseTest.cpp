/*
 * Checks the measured frequency response of a filter made of a low shelf, two resonant sections
 * and a make-up gain. A Measured object takes the impulse response once for a cutoff and
 * resonance, and at() then reads gains in decibels from it. The cases cover the low end, the
 * passband, the cutoff, the resonant peak and the slope above it, and the last one holds
 * measureResponse to the same numbers.
 */
#include "tools/corvid-plots/MagnitudeResponse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using namespace crvd::plots;

constexpr double kSampleRate = 44100.0;
const double kMakeUpDb = 20.0 * std::log10 (1.60766);                        // about +4.1 dB
const double kLowEndDb = 20.0 * std::log10 (std::pow (10.0, 0.2) * 1.60766); // shelf + make-up, about +8.1 dB

// The response is measured once per setting; the cases below read several frequencies from it.
struct Measured
{
    float cutoffHz, resonance;
    std::vector<float> impulseResponse;

    Measured (float cutoff, float r)
        : cutoffHz (cutoff),
          resonance (r),
          impulseResponse (measureImpulseResponse (cutoff, r, kSampleRate))
    {}
    // The rate has to be the one the response was measured at, or hz would land on another point
    // of the curve.
    double at (double hz) const { return gainDbAt (impulseResponse, hz, kSampleRate); }
};

TEST (MeasuredResponse, BelowTheShelfCornerEverySettingLiftsByTheShelfAndMakeUp)
{
    // Both sections have unity gain at 0 Hz whatever the cutoff and resonance, so the low end is
    // the shelf's +4 dB and the make-up gain.
    for (float cutoff : { 1000.0f, 5000.0f, 15000.0f })
        for (float resonance : { 0.01f, 0.032f, 0.2f })
        {
            const Measured m (cutoff, resonance);
            EXPECT_NEAR (m.at (5.0), kLowEndDb, 0.05) << cutoff << " Hz, resonance " << resonance;
        }
}

TEST (MeasuredResponse, BetweenShelfAndCutoffOnlyTheMakeUpGainRemains)
{
    const Measured open (20000.0f, 0.032f);
    EXPECT_NEAR (open.at (1000.0), kMakeUpDb, 0.15);
    EXPECT_NEAR (open.at (2000.0), kMakeUpDb, 0.15);
}

TEST (MeasuredResponse, AtTheCutoffEachSectionGivesItsQ)
{
    // One section's gain at its cutoff is Q; the pair's is Q squared.
    struct Case
    {
        float resonance;
        double q;
    };
    for (const auto& c : { Case { 0.01f, 0.15 }, Case { 0.032f, 0.48 }, Case { 0.2f, 3.0 } })
    {
        const Measured m (2000.0f, c.resonance);
        // Q squared in decibels is 40 log10 (Q): a Q of 3.0 gives +19.1 dB and one of 0.15 gives
        // -33.0 dB, once the make-up gain is taken off.
        EXPECT_NEAR (m.at (2000.0) - kMakeUpDb, 40.0 * std::log10 (c.q), 0.15) << "resonance " << c.resonance;
    }
}

TEST (MeasuredResponse, ResonanceAtTheTopGivesAPeakOfAbout19DbJustBelowTheCutoff)
{
    const Measured m (2000.0f, 0.2f);
    // 800 equal ratios from 1500 to 2500 Hz put neighbours about 1.3 Hz apart near the cutoff,
    // fine enough to place the peak.
    const auto frequencies = logSpacedFrequencies (1500.0, 2500.0, 801);
    double peakDb = -1.0e9, peakHz = 0.0;
    for (double f : frequencies)
        if (const double db = m.at (f); db > peakDb)
        {
            peakDb = db;
            peakHz = f;
        }
    // A second-order section with Q 3 peaks at Q / sqrt (1 - 1 / (4 Q^2)) = 3.043, so two give
    // 19.3 dB, at sqrt (1 - 1 / (2 Q^2)) = 0.97 of the cutoff.
    EXPECT_NEAR (peakDb - kMakeUpDb, 19.3, 0.3);
    EXPECT_GT (peakHz, 0.93 * 2000.0);
    EXPECT_LT (peakHz, 2000.0);
}

TEST (MeasuredResponse, FallsBy24DbPerOctaveAboveTheCutoff)
{
    const Measured m (200.0f, 0.032f);
    // These are three and four octaves above the cutoff, where the slope is straight; the
    // difference cancels the make-up gain.
    EXPECT_NEAR (m.at (3200.0) - m.at (1600.0), -24.0, 0.5);
}

TEST (MeasuredResponse, TheCurvePlottedIsTheMeasuredOne)
{
    const auto frequencies = logSpacedFrequencies (20.0, 20000.0, 31);
    ASSERT_EQ (frequencies.size(), 31u);
    EXPECT_DOUBLE_EQ (frequencies.front(), 20.0);
    EXPECT_NEAR (frequencies.back(), 20000.0, 1.0e-9);

    const auto curve = measureResponse (1000.0f, 0.2f, frequencies, kSampleRate);
    const Measured m (1000.0f, 0.2f);
    // Stops the test before the loop could index past a shorter curve.
    ASSERT_EQ (curve.gainsDb.size(), frequencies.size());
    for (size_t i = 0; i < frequencies.size(); ++i)
        EXPECT_DOUBLE_EQ (curve.gainsDb[i], m.at (frequencies[i])) << frequencies[i] << " Hz";
}
} // namespace
