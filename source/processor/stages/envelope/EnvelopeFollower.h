#pragma once

#include "source/processor/math/PortableMath.h"
#include "source/processor/SampleCount.h"

#include <cmath>

namespace crvd
{
// Onset-triggered envelope: after at least holdSamples quiet samples, a sample at or above the
// threshold starts a 5 ms linear rise to 1 and a 300 ms exponential fall. While an envelope runs
// the input is ignored, so a signal that never goes quiet never triggers.
struct EnvelopeFollower
{
    enum Stage : int
    {
        Idle = 0,
        Rising = 1,
        Falling = 2
    };

    int stage = Idle;
    float level = 0.0f;
    int counter = 0;
    int riseSamples = 0;
    int fallSamples = 0;
    float thresholdLevel = 0.0f;
    int quietCount = 0;
    int holdSamples = 0;

    // The rising stage's level `counter` samples into a rise of `length` samples, for a float or
    // a register of lanes.
    template <typename Value>
    static Value riseLevel (Value counter, Value length) noexcept
    {
        return counter / length;
    }

    // The falling stage's level `counter` samples into a fall of `length` samples.
    static float fallLevel (int counter, int length) noexcept
    {
        return portable::exp (-3.0f * (static_cast<float> (counter) / static_cast<float> (length)));
    }

    void prepare (double sampleRate) noexcept
    {
        riseSamples = samplesIn (0.005, sampleRate);
        fallSamples = samplesIn (0.3, sampleRate);
        holdSamples = samplesIn (0.05, sampleRate);
    }

    void reset() noexcept
    {
        stage = Idle;
        level = 0.0f;
        counter = 0;
        quietCount = 0;
    }

    float process (float x, float threshold) noexcept
    {
        thresholdLevel = threshold;

        if (stage == Idle)
        {
            // Written without a branch on the comparison: near the threshold, quiet and loud
            // samples alternate unpredictably. The count stops at the hold length, which is all
            // the trigger asks, so that hours of silence cannot overflow it.
            const bool quiet = thresholdLevel > std::abs (x);
            const bool shortOfHold = quietCount < holdSamples;
            const bool trigger = ! quiet && ! shortOfHold;
            quietCount = (quietCount + static_cast<int> (shortOfHold)) * static_cast<int> (quiet);

            if (! trigger)
                return 0.0f;

            stage = Rising;
            level = 0.0f;
            counter = 0;
        }

        if (stage == Rising)
        {
            // counter >= riseSamples is exactly t >= 1 for t = counter / riseSamples, and stays
            // well-defined for a zero length (an unprepared follower).
            if (counter >= riseSamples)
            {
                level = 1.0f;
                stage = Falling;
                counter = 0;
            }
            else
            {
                level = riseLevel (static_cast<float> (counter), static_cast<float> (riseSamples));
            }
        }
        else if (stage == Falling)
        {
            if (counter >= fallSamples)
            {
                stage = Idle;
                level = 0.0f;
            }
            else
            {
                level = fallLevel (counter, fallSamples);
            }
        }

        ++counter;
        return level;
    }
};
} // namespace crvd
