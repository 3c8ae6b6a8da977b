#pragma once

#include "source/processor/math/ForceInline.h"
#include "LaneState.h"

#include <algorithm>

#if CRVD_HAS_LANE_CHAIN
// EnvelopeFollower::process in lanes, for the two-lane chain (LaneChain.cpp): the full step, and
// the shorter ones of idle followers and of followers that both run with no stage ending.
namespace crvd::chain::lanes
{
// Which lanes' sample is quiet, and which lanes' quiet count is short of the hold length: an idle
// follower with neither triggers.
struct QuietTest
{
    Ints quiet, shortOfHold;
};

CRVD_FORCE_INLINE QuietTest quietTestOf (Ints quietCount, Ints holdSamples, Floats x, Floats threshold) noexcept
{
    return { asInts (lessThan (absolute (x), threshold)), greaterThan (holdSamples, quietCount) };
}

// The quiet count after a sample: one more, up to the hold length, or zero after a loud sample.
inline Ints countQuiet (Ints count, QuietTest test) noexcept
{
    return bitAnd (subtract (count, test.shortOfHold), test.quiet);
}

// Both followers idle: true, the quiet counts moved on past sample x, unless a lane triggers
// (the counts then left as they were, for the full step to take the sample).
CRVD_FORCE_INLINE bool countQuietUnlessTriggered (Ints& quietCount, Ints holdSamples, Floats x,
                                                  Floats threshold) noexcept
{
    const QuietTest test = quietTestOf (quietCount, holdSamples, x, threshold);
    if (anyOfBothLanes (bitOr (test.quiet, test.shortOfHold)) != kBothChannels) [[unlikely]]
        return false;
    quietCount = countQuiet (quietCount, test);
    return true;
}

// The quiet counts after two samples x = [left, right, next left, next right] that cannot trigger
// (both counts at least two short of the hold length): each one more, or zero after a loud sample.
inline Ints countQuietOverTwo (Ints count, Floats x, Floats threshold) noexcept
{
    const Ints one = splatInts (1);
    const Ints quiet = asInts (lessThan (absolute (x), threshold));
    return bitAnd (add (bitAnd (add (count, one), joinLower (quiet, quiet)), one), joinUpper (quiet, quiet));
}

inline bool anyFollowerRuns (const FollowerState& followers) noexcept
{
    return anyOfBothLanes (equal (equal (followers.stage, splatInts (EnvelopeFollower::Idle)), zeroInts())) != 0;
}

inline bool bothFalling (const FollowerState& followers) noexcept
{
    return anyOfBothLanes (equal (followers.stage, splatInts (EnvelopeFollower::Falling))) == kBothChannels;
}

// The falling stage's level at each lane's counter, in the lanes of `lanes` (kLeftLane,
// kRightLane) and zero in the other: from the sweep cache's table where there is one.
CRVD_FORCE_INLINE Floats fallLevels (const FollowerState& followers, int lanes, const SweepCache* sweep) noexcept
{
    const int counterLeft = lane0 (followers.counter), counterRight = lane1 (followers.counter);
    const bool left = (lanes & kLeftLane) != 0, right = (lanes & kRightLane) != 0;
    if (sweep != nullptr)
    {
        const float* levels = sweep->fallLevels.data();
        return pair (left ? levels[counterLeft] : 0.0f, right ? levels[counterRight] : 0.0f);
    }
    return pair (left ? EnvelopeFollower::fallLevel (counterLeft, lane0 (followers.fallSamples)) : 0.0f,
                 right ? EnvelopeFollower::fallLevel (counterRight, lane1 (followers.fallSamples)) : 0.0f);
}

// A follower step for lanes of which at least one runs or starts; EnvelopeFollower::process per lane.
// With a sweep cache, the falling levels come from its table and `place` receives each lane's
// place in the sweep (SweepCache::kNoPlace where the envelope is zero).
CRVD_FORCE_INLINE Floats stepRunningFollowers (FollowerState& followers, Floats x, Floats threshold,
                                               const SweepCache* sweep, Ints& place) noexcept
{
    const Ints zero = zeroInts();
    const Ints one = splatInts (1);
    const Ints risingStage = splatInts (EnvelopeFollower::Rising), fallingStage = splatInts (EnvelopeFollower::Falling);

    const Ints idle = equal (followers.stage, splatInts (EnvelopeFollower::Idle));
    const QuietTest test = quietTestOf (followers.quietCount, followers.holdSamples, x, threshold);
    const Ints trigger = clearWhere (bitOr (test.quiet, test.shortOfHold), idle);
    followers.quietCount = select (idle, countQuiet (followers.quietCount, test), followers.quietCount);

    followers.stage = select (trigger, risingStage, followers.stage);
    followers.counter = select (trigger, zero, followers.counter);
    followers.level = clearWhere (asFloats (trigger), followers.level);

    const Ints rising = equal (followers.stage, risingStage);
    const Ints falling = equal (followers.stage, fallingStage);
    const Ints running = bitOr (rising, falling);
    const Ints riseDone = bitAnd (rising, greaterThan (followers.counter, subtract (followers.riseSamples, one)));
    Floats riseLevel = splat (1.0f);
    if (anyOfBothLanes (clearWhere (riseDone, rising)))
        riseLevel = select (
            asFloats (riseDone), riseLevel,
            EnvelopeFollower::riseLevel (toFloats (followers.counter), toFloats (followers.riseSamples)));

    const Ints fallDone = bitAnd (falling, greaterThan (followers.counter, subtract (followers.fallSamples, one)));
    const Ints fallRuns = clearWhere (fallDone, falling);
    const int fallingLanes = anyOfBothLanes (fallRuns);
    const Floats fallLevel = fallingLanes != 0 ? fallLevels (followers, fallingLanes, sweep) : zeroFloats();
    if (sweep != nullptr)
    {
        const Ints risingPlace = select (riseDone, splatInts (sweep->topPlace()), followers.counter);
        const Ints fallingPlace = add (followers.counter, splatInts (sweep->fallingPlace (0)));
        place = select (rising, risingPlace, select (fallRuns, fallingPlace, splatInts (SweepCache::kNoPlace)));
    }

    followers.level = select (asFloats (rising), riseLevel, select (asFloats (falling), fallLevel, followers.level));
    followers.stage = select (riseDone, fallingStage,
                              select (fallDone, splatInts (EnvelopeFollower::Idle), followers.stage));
    followers.counter = select (riseDone, zero, followers.counter);
    followers.counter = add (followers.counter, bitAnd (running, one));
    return bitAnd (asFloats (running), followers.level);
}

// How many of the next samples both followers run without ending a stage: none where one is idle.
inline int samplesBothRunOn (const FollowerState& followers) noexcept
{
    alignas (16) int stage[4], counter[4], rise[4], fall[4];
    storeFourAligned (stage, followers.stage);
    storeFourAligned (counter, followers.counter);
    storeFourAligned (rise, followers.riseSamples);
    storeFourAligned (fall, followers.fallSamples);
    int samples = SharedSamples::kLength;
    for (int lane = 0; lane < 2; ++lane)
    {
        if (stage[lane] == EnvelopeFollower::Idle)
            return 0;
        samples = std::min (samples,
                            (stage[lane] == EnvelopeFollower::Rising ? rise[lane] : fall[lane]) - counter[lane]);
    }
    return std::max (samples, 0);
}

// What stepRunningFollowers does to lanes that both run and neither of which ends its stage: the
// input unread, each level the stage's next, the counters one on.
CRVD_FORCE_INLINE Floats stepSteadyFollowers (FollowerState& followers, const SweepCache* sweep, Ints& place) noexcept
{
    const Ints rising = equal (followers.stage, splatInts (EnvelopeFollower::Rising));
    const int risingLanes = anyOfBothLanes (rising);
    const Floats riseLevel = risingLanes != 0 ? EnvelopeFollower::riseLevel (toFloats (followers.counter),
                                                                             toFloats (followers.riseSamples))
                                              : zeroFloats();
    const int fallingLanes = kBothChannels & ~risingLanes;
    const Floats fallLevel = fallingLanes != 0 ? fallLevels (followers, fallingLanes, sweep) : zeroFloats();
    if (sweep != nullptr)
        place = select (rising, followers.counter, add (followers.counter, splatInts (sweep->fallingPlace (0))));
    followers.level = select (asFloats (rising), riseLevel, fallLevel);
    followers.counter = add (followers.counter, splatInts (1));
    return followers.level;
}
} // namespace crvd::chain::lanes
#endif
