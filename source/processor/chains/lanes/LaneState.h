#pragma once

#include "source/processor/chains/ChannelChain.h"
#include "source/processor/encodings/LaneOps.h"

#include <cstddef>

#if CRVD_HAS_LANE_CHAIN
// Two channels' ChannelState side by side in lane registers, lane 0 the left and lane 1 the
// right, loaded for a chunk and stored back after it.
namespace crvd::chain::lanes
{
// A recursion's memories packed two to a register: x = [x1 left, x1 right, x2 left, x2 right],
// y likewise, so that the three recursions of both channels fit the register file.
struct SectionState
{
    Floats x, y;
};

// A recursion's coefficients: b0, then [b1, b2] and [c1, c2] matching the memories.
struct SectionCoefficients
{
    Floats b0, b1b2, c1c2;
};

// Two packed memories (or their coefficients) as recursionOutput takes them: the newer values
// in lanes 0 and 1, the older in lanes 2 and 3.
struct PackedMemories
{
    Floats values;
};

inline PackedMemories operator* (PackedMemories a, PackedMemories b) noexcept
{
    return { multiply (a.values, b.values) };
}
inline Floats newerOf (PackedMemories m) noexcept { return m.values; }
inline Floats olderOf (PackedMemories m) noexcept { return upperHalf (m.values); }

// EnvelopeFollower in lanes: stage, counter and quiet count as integers.
struct FollowerState
{
    Ints stage, counter, quietCount;
    Floats level;
    Ints riseSamples, fallSamples, holdSamples;
};

struct LaneState
{
    SectionState section1, section2, shelf;
    SectionCoefficients coefficients;
    SectionCoefficients shelfCoefficients;
    FollowerState follower;
    Floats cachedCutoff, cachedResonance, sampleRate, maxCutoff;
    bool anyFollowerRunning;
    SweepCache* sweep = nullptr; // used when its timing is the followers'
    bool tunedAtRest = false;    // tuned to the unmodulated cutoff and resonance of a steady chunk

    LaneState (const ChannelState& left, const ChannelState& right) noexcept
    {
        const auto memories = [] (const auto& a, const auto& b)
        {
            return SectionState { packed (a.x1, b.x1, a.x2, b.x2), packed (a.y1, b.y1, a.y2, b.y2) };
        };
        const auto coefficientsOf = [] (const auto& a, const auto& b)
        {
            return SectionCoefficients { pair (a.b0, b.b0), packed (a.b1, b.b1, a.b2, b.b2),
                                         packed (a.c1, b.c1, a.c2, b.c2) };
        };
        section1 = memories (left.section1, right.section1);
        section2 = memories (left.section2, right.section2);
        shelf = memories (left.shelf, right.shelf);
        coefficients = coefficientsOf (left.section1, right.section1);
        shelfCoefficients = coefficientsOf (left.shelf, right.shelf);
        const auto& leftFollower = left.follower;
        const auto& rightFollower = right.follower;
        follower = { pairInts (leftFollower.stage, rightFollower.stage),
                     pairInts (leftFollower.counter, rightFollower.counter),
                     pairInts (leftFollower.quietCount, rightFollower.quietCount),
                     pair (leftFollower.level, rightFollower.level),
                     pairInts (leftFollower.riseSamples, rightFollower.riseSamples),
                     pairInts (leftFollower.fallSamples, rightFollower.fallSamples),
                     pairInts (leftFollower.holdSamples, rightFollower.holdSamples) };
        anyFollowerRunning = leftFollower.stage != EnvelopeFollower::Idle
                             || rightFollower.stage != EnvelopeFollower::Idle;
        cachedCutoff = pair (left.cachedCutoff, right.cachedCutoff);
        cachedResonance = pair (left.cachedResonance, right.cachedResonance);
        sampleRate = pair (left.sampleRate, right.sampleRate);
        maxCutoff = multiply (splat (kMaxCutoffFraction), sampleRate);
    }

    void useSweepCache (SweepCache* cache, const ChannelState& left, const ChannelState& right) noexcept
    {
        // Its timing must be the followers' and its tables made (not so before prepareToPlay).
        const auto fits = [cache] (const EnvelopeFollower& timing)
        {
            return timing.riseSamples == cache->riseSamples && timing.fallSamples == cache->fallSamples
                   && cache->entries.size() == static_cast<std::size_t> (timing.riseSamples + timing.fallSamples + 1);
        };
        sweep = cache != nullptr && fits (left.follower) && fits (right.follower) ? cache : nullptr;
    }

    void storeInto (ChannelState& state, bool right, float thresholdLevel) const noexcept
    {
        const int newer = right ? 1 : 0, older = newer + 2;
        const auto pick = [newer] (Floats v)
        {
            return laneOf (v, newer);
        };
        const auto pickInt = [right] (Ints v)
        {
            return right ? lane1 (v) : lane0 (v);
        };
        const auto storeMemories = [&] (const SectionState& s, auto& target)
        {
            target.x1 = laneOf (s.x, newer);
            target.x2 = laneOf (s.x, older);
            target.y1 = laneOf (s.y, newer);
            target.y2 = laneOf (s.y, older);
        };
        storeMemories (section1, state.section1);
        storeMemories (section2, state.section2);
        storeMemories (shelf, state.shelf);
        for (auto* section : { &state.section1, &state.section2 })
        {
            section->b0 = pick (coefficients.b0);
            section->b1 = laneOf (coefficients.b1b2, newer);
            section->b2 = section->b0;
            section->c1 = laneOf (coefficients.c1c2, newer);
            section->c2 = laneOf (coefficients.c1c2, older);
        }
        state.follower.stage = pickInt (follower.stage);
        state.follower.counter = pickInt (follower.counter);
        state.follower.quietCount = pickInt (follower.quietCount);
        state.follower.level = pick (follower.level);
        state.follower.thresholdLevel = thresholdLevel;
        state.cachedCutoff = pick (cachedCutoff);
        state.cachedResonance = pick (cachedResonance);
    }
};
} // namespace crvd::chain::lanes
#endif
