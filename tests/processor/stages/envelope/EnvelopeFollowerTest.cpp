/*
 * Drives crvd::EnvelopeFollower one sample at a time and checks both its output and its public
 * state. In Idle the follower counts quiet samples; a loud one after at least holdSamples of them
 * starts a linear rise to 1, followed by an exponential fall and a return to Idle with the count
 * at 0. A test that needs a running envelope therefore calls prepare, feeds quiet for the hold
 * length and only then sends a loud sample.
 */
#include "source/processor/stages/envelope/EnvelopeFollower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using crvd::EnvelopeFollower;

constexpr float kThreshold = 0.0177828f; // -35 dB

EnvelopeFollower preparedAt (double sampleRate)
{
    EnvelopeFollower f;
    f.prepare (sampleRate);
    return f;
}

// For use while the follower is idle, since it also asserts an output of 0. A failed assertion
// leaves only this helper, and the calling test carries on.
void feedQuiet (EnvelopeFollower& f, int samples)
{
    for (int i = 0; i < samples; ++i)
        ASSERT_EQ (f.process (0.0f, kThreshold), 0.0f);
}

TEST (EnvelopeFollower, LengthsAreTruncatedProducts)
{
    struct Case
    {
        double sr;
        int rise, fall, hold;
    };
    // The lengths are 5 ms, 300 ms and 50 ms of the sample rate with the fraction dropped: at
    // 44100 Hz the rise is 220.5 and gives 220, at 22050 Hz the hold is 1102.5 and gives 1102.
    for (const auto& c : { Case { 44100.0, 220, 13230, 2205 }, Case { 48000.0, 240, 14400, 2400 },
                           Case { 22050.0, 110, 6615, 1102 }, Case { 88200.0, 441, 26460, 4410 } })
    {
        const auto f = preparedAt (c.sr);
        EXPECT_EQ (f.riseSamples, c.rise) << c.sr;
        EXPECT_EQ (f.fallSamples, c.fall) << c.sr;
        EXPECT_EQ (f.holdSamples, c.hold) << c.sr;
    }
}

TEST (EnvelopeFollower, ShapeAfterATrigger)
{
    for (double sr : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (sr);
        auto f = preparedAt (sr);
        const int R = f.riseSamples, F = f.fallSamples;
        feedQuiet (f, f.holdSamples);

        // Loud input throughout: the envelope ignores it once running.
        EXPECT_EQ (f.process (0.9f, kThreshold), 0.0f);
        EXPECT_EQ (f.stage, EnvelopeFollower::Rising);
        // The triggering sample has already returned 0, so k counts the samples after it: at 44100
        // Hz, with R at 220, k = 110 gives 0.5.
        for (int k = 1; k < R; ++k)
            ASSERT_FLOAT_EQ (f.process (0.9f, kThreshold), float (k) / float (R)) << k;
        EXPECT_EQ (f.process (0.9f, kThreshold), 1.0f);
        EXPECT_EQ (f.stage, EnvelopeFollower::Falling);
        // The fall is e^(-3k/F), about 0.22 halfway and 0.05 just before the end, from where the
        // last sample drops straight to 0.
        for (int k = 1; k < F; ++k)
            ASSERT_NEAR (f.process (0.9f, kThreshold), std::exp (-3.0 * k / F), 1.0e-6) << k;
        EXPECT_EQ (f.process (0.9f, kThreshold), 0.0f);
        EXPECT_EQ (f.stage, EnvelopeFollower::Idle);
        EXPECT_EQ (f.quietCount, 0);

        // Loud input right after does not retrigger: the quiet count starts again from 0.
        EXPECT_EQ (f.process (0.9f, kThreshold), 0.0f);
        EXPECT_EQ (f.stage, EnvelopeFollower::Idle);
    }
}

TEST (EnvelopeFollower, NeedsExactlyHoldSamplesOfQuiet)
{
    auto enough = preparedAt (44100.0);
    feedQuiet (enough, enough.holdSamples);
    enough.process (0.5f, kThreshold);
    EXPECT_EQ (enough.stage, EnvelopeFollower::Rising);

    // One quiet sample short: the loud sample does not trigger and also discards the quiet
    // gathered so far, so the next onset needs the full hold again.
    auto tooFew = preparedAt (44100.0);
    feedQuiet (tooFew, tooFew.holdSamples - 1);
    tooFew.process (0.5f, kThreshold);
    EXPECT_EQ (tooFew.stage, EnvelopeFollower::Idle);
    EXPECT_EQ (tooFew.quietCount, 0);
}

TEST (EnvelopeFollower, MagnitudeEqualToThresholdIsLoud)
{
    auto f = preparedAt (44100.0);
    // These make the count nonzero, so that its return to 0 shows the sample was taken as loud;
    // they are too few to trigger.
    feedQuiet (f, 100);
    f.process (-kThreshold, kThreshold);
    EXPECT_EQ (f.quietCount, 0);
    EXPECT_EQ (f.thresholdLevel, kThreshold);

    feedQuiet (f, f.holdSamples);
    f.process (-kThreshold, kThreshold); // negative samples count by magnitude
    EXPECT_EQ (f.stage, EnvelopeFollower::Rising);
}

TEST (EnvelopeFollower, LoudStartAfterResetDoesNotTrigger)
{
    auto f = preparedAt (44100.0);
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ (f.process (0.8f, kThreshold), 0.0f);

    feedQuiet (f, f.holdSamples);
    // The first loud sample triggers and the second is one step into the rise, so reset interrupts
    // a running envelope.
    f.process (0.8f, kThreshold);
    f.process (0.8f, kThreshold);
    ASSERT_EQ (f.stage, EnvelopeFollower::Rising);
    f.reset();
    EXPECT_EQ (f.stage, EnvelopeFollower::Idle);
    EXPECT_EQ (f.level, 0.0f);
    EXPECT_EQ (f.counter, 0);
    EXPECT_EQ (f.quietCount, 0);
    EXPECT_EQ (f.process (0.8f, kThreshold), 0.0f);
}

TEST (EnvelopeFollower, SteadySineNeverTriggers)
{
    auto f = preparedAt (44100.0);
    // Around each zero crossing the sine stays below the threshold for only about 5 samples, far
    // fewer than the 2205 the hold needs.
    for (int k = 0; k < 44100 * 3; ++k)
    {
        const float x = 0.5f * std::sin (2.0f * 3.14159265f * 100.0f * float (k) / 44100.0f);
        ASSERT_EQ (f.process (x, kThreshold), 0.0f) << k;
    }
}

TEST (EnvelopeFollower, PrepareKeepsARunningEnvelope)
{
    auto f = preparedAt (44100.0);
    feedQuiet (f, f.holdSamples);
    // The first of these triggers and returns 0, and the other 49 climb to 49/220.
    for (int i = 0; i < 50; ++i)
        f.process (0.8f, kThreshold);
    const auto before = f;
    f.prepare (48000.0);
    EXPECT_EQ (f.stage, before.stage);
    EXPECT_EQ (f.counter, before.counter);
    EXPECT_EQ (f.level, before.level);
    EXPECT_EQ (f.riseSamples, 240);
    // Progress is kept in samples and not rescaled, so the next step is the fiftieth of the new
    // 240 and the level dips from about 0.223 to 0.208.
    EXPECT_FLOAT_EQ (f.process (0.8f, kThreshold), 50.0f / 240.0f);
}
} // namespace

namespace
{
// The quiet count stops at the hold length: hours of silence (2^31 samples is 12 hours at
// 48 kHz, 93 minutes at 384 kHz) must neither overflow it nor stop the next onset triggering.
TEST (EnvelopeFollower, QuietCountStopsAtTheHoldLength)
{
    auto f = preparedAt (48000.0);
    feedQuiet (f, f.holdSamples + 10);
    EXPECT_EQ (f.quietCount, f.holdSamples);

    // Set directly, as counting this far would take 2^31 calls. A count already past the hold
    // length must stay put and still allow a trigger.
    f.quietCount = std::numeric_limits<int>::max();
    feedQuiet (f, 3);
    EXPECT_EQ (f.quietCount, std::numeric_limits<int>::max());
    f.process (0.5f, kThreshold);
    EXPECT_EQ (f.stage, EnvelopeFollower::Rising);
}
} // namespace
