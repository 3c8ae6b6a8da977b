#pragma once

#include "source/processor/chains/ChannelChain.h"
#include "source/processor/math/ForceInline.h"
#include "LaneChunkPlan.h"
#include "LaneState.h"

#if CRVD_HAS_LANE_CHAIN
// The lane chain's filter pass (LaneChain.cpp): both sections and the shelf of both channels,
// sample by sample, as LowpassSection and LowShelf run them, then make-up and output gain.
namespace crvd::chain::lanes
{
// One recursion's output per lane, memories not yet moved on: the stages' recursion before
// their checks.
CRVD_FORCE_INLINE Floats sectionOutput (const SectionState& section, Floats x,
                                        const SectionCoefficients& tuning) noexcept
{
    return recursionOutput (tuning.b0, PackedMemories { tuning.b1b2 }, PackedMemories { tuning.c1c2 }, x,
                            PackedMemories { section.x }, PackedMemories { section.y });
}

CRVD_FORCE_INLINE void advance (SectionState& section, Floats x, Floats y) noexcept
{
    section.x = joinLower (x, section.x);
    section.y = joinLower (y, section.y);
}

// Clears the memories of the lanes in `bad`.
inline void clearLanes (SectionState& section, Floats bad) noexcept
{
    const Floats both = joinLower (bad, bad);
    section.x = clearWhere (both, section.x);
    section.y = clearWhere (both, section.y);
}

// One recursion's sample as the stage takes it: the memories of the lanes whose output is not
// finite cleared, and those lanes returned in `bad`.
inline Floats checkedStep (SectionState& section, Floats x, const SectionCoefficients& tuning, Floats& bad) noexcept
{
    const Floats y = sectionOutput (section, x, tuning);
    advance (section, x, y);
    bad = nonFinite (y);
    clearLanes (section, bad);
    return y;
}

// A sample stage by stage, where the recursions gave a value that is not finite: a section yields
// 0 where it failed, the shelf its input. Out of line: the pass rarely comes here.
[[gnu::noinline]] inline Floats filterCheckingEachStage (LaneState& lanes, Floats x,
                                                         const SectionCoefficients& tuning) noexcept
{
    Floats bad;
    const Floats y1 = checkedStep (lanes.section1, x, tuning, bad);
    const Floats x2 = clearWhere (bad, y1);
    const Floats y2 = checkedStep (lanes.section2, x2, tuning, bad);
    const Floats x3 = clearWhere (bad, y2);
    const Floats y = checkedStep (lanes.shelf, x3, lanes.shelfCoefficients, bad);
    return select (bad, x3, y);
}

// Make-up and output gain, and the meter's peak.
CRVD_FORCE_INLINE Floats scaleAndMeasure (Floats y, Floats gain, Floats& peak) noexcept
{
    y = multiply (y, splat (kMakeUpGain));
    y = multiply (y, gain);
    peak = maximum (absolute (y), peak);
    return y;
}

// The recursions over samples [from, to), each with tuningOf (at).
template <typename Tuning>
CRVD_FORCE_INLINE void runFilters (LaneState& lanes, int from, int to, const Floats* xs, float* ys, Tuning tuningOf,
                                   Floats gain, Floats& peak) noexcept
{
    for (int at = from; at < to;)
    {
        // The memories as locals for the run: members would be kept in memory for the sake of the
        // out-of-line slow path, which the run leaves to call.
        SectionState first = lanes.section1, second = lanes.section2, third = lanes.shelf;
        const SectionCoefficients shelfTuning = lanes.shelfCoefficients;
        for (; at < to; ++at)
        {
            const Floats x = xs[at];
            const SectionCoefficients& tuning = tuningOf (at);
            const Floats y1 = sectionOutput (first, x, tuning);
            const Floats y2 = sectionOutput (second, y1, tuning);
            Floats y = sectionOutput (third, y2, shelfTuning);
            // A non-finite value anywhere in the three recursions reaches the shelf's output
            // (every coefficient that carries it forward is non-zero), so one test finds it.
            if (anyOfBothLanes (nonFinite (y))) [[unlikely]]
                break;
            advance (first, x, y1);
            advance (second, y1, y2);
            advance (third, y2, y);
            storeLowerTwo (ys + 2 * at, scaleAndMeasure (y, gain, peak));
        }
        lanes.section1 = first;
        lanes.section2 = second;
        lanes.shelf = third;
        if (at < to)
        {
            // That sample again, stage by stage, as LowpassSection and LowShelf take it.
            storeLowerTwo (ys + 2 * at,
                           scaleAndMeasure (filterCheckingEachStage (lanes, xs[at], tuningOf (at)), gain, peak));
            ++at;
        }
    }
}

// The filter pass: the samples before the first that retuned with the coefficients the chunk
// starts with, the others with their own; into the plan's outputs. The meter's peak returned.
CRVD_FORCE_INLINE Floats filterPass (LaneState& lanes, ChunkPlan& plan, int length, const SectionCoefficients& initial,
                                     Floats gain) noexcept
{
    Floats peak = zeroFloats();
    const int firstRetuned = plan.firstRetuned (length);
    runFilters (
        lanes, 0, firstRetuned, plan.inputs, plan.outputs,
        [&initial] (int) -> const SectionCoefficients& { return initial; }, gain, peak);
    runFilters (
        lanes, firstRetuned, length, plan.inputs, plan.outputs,
        [&plan] (int at) -> const SectionCoefficients& { return plan.tunings[at]; }, gain, peak);
    return peak;
}
} // namespace crvd::chain::lanes
#endif
