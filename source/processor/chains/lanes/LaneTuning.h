#pragma once

#include "source/processor/math/ForceInline.h"
#include "LaneChunkPlan.h"
#include "source/processor/encodings/LaneEncoding.h"
#include "LaneState.h"
#include "source/processor/math/PortableMathLanes.h"

#include <limits>

#if CRVD_HAS_LANE_CHAIN
// The step from controls to cutoffs to coefficients in lanes, as ChannelLocals::process and
// LowpassSection take it for one channel, written once for every batch of samples the lane chain
// tunes at a time (LaneChain.cpp); and the chain's tuning pass, which tunes the samples its
// control pass listed.
namespace crvd::chain::lanes
{
// How a batch's four lanes hold samples: four samples that both channels compute alike, one to a
// lane; or two samples of both channels, [left, right, next left, next right].
enum class Layout
{
    fourAlike,
    twoPairs
};

constexpr int samplesPerRegister (Layout layout) noexcept { return layout == Layout::fourAlike ? 4 : 2; }

// What a batch's cutoffs are made from: cutoffs already limited, the controls' cutoffs (to be
// limited), or those raised by the envelope's octaves.
enum class CutoffFrom
{
    given,
    controls,
    envelope
};

// A register of controls in a batch's layout.
struct BatchControls
{
    Floats octaves, cutoff, resonance;
};

// Where a batch's samples are in their chunk: from `first` on, or where a list says.
struct Consecutive
{
    int first;
    int operator[] (int i) const noexcept { return first + i; }
};

struct Listed
{
    const int* samples;
    int operator[] (int i) const noexcept { return samples[i]; }
};

struct LaneTuning : LaneState
{
    using LaneState::LaneState;

    void tunedTo (Floats cutoff, Floats resonance) noexcept
    {
        cachedCutoff = cutoff;
        cachedResonance = resonance;
    }

    // A sweeping sample's cutoffs are unknown until the tuning pass computes them: a NaN, which
    // differs from every cutoff a later sample of the chunk may want.
    void forgetCutoff (float resonance) noexcept
    {
        tunedTo (splat (std::numeric_limits<float>::quiet_NaN()), splat (resonance));
    }

    // A cutoff between the lowest and `limit`, lane by lane.
    static Floats limitedCutoff (Floats cutoff, Floats limit) noexcept
    {
        return select (lessThan (cutoff, splat (kMinCutoffHz)), splat (kMinCutoffHz), minimum (cutoff, limit));
    }

    Floats clampCutoff (Floats cutoff) const noexcept { return limitedCutoff (cutoff, maxCutoff); }

    template <Layout layout>
    Floats cutoffLimit() const noexcept
    {
        return layout == Layout::fourAlike ? splat (lane0 (maxCutoff)) : joinLower (maxCutoff, maxCutoff);
    }

    // A cutoff raised by 2^octaves (left as it is for no octaves) and limited.
    static Floats limitedRaise (Floats octaves, Floats unmodulated, Floats raised, Floats limit) noexcept
    {
        return limitedCutoff (select (equal (octaves, zeroFloats()), unmodulated, multiply (unmodulated, raised)),
                              limit);
    }

    // Four lanes' cutoffs raised by 2^octaves and limited, each lane on its own.
    template <Encoding encoding>
    static Floats raisedCutoffs (Floats octaves, Floats unmodulated, Floats limit) noexcept
    {
        // Four lanes of doubles take whole AVX registers; SSE2 is quicker with two of its own pairs.
        // NEON's two-lane form is the four-lane one, so it takes that at once.
        Floats raised;
        if constexpr (encoding != Encoding::sse2)
            raised = portable::lanes::exp2OfFour (octaves);
        else
            raised = joinLower (portable::lanes::exp2 (octaves), portable::lanes::exp2 (upperHalf (octaves)));
        return limitedRaise (octaves, unmodulated, raised, limit);
    }

    // Eight lanes' so, in two registers of four: the two exponentials' operations interleaved.
    template <Encoding encoding>
    static CRVD_FORCE_INLINE void raisedCutoffsOfEight (const BatchControls& controls, const BatchControls& later,
                                                        Floats limit, Floats& cutoffs, Floats& laterCutoffs) noexcept
    {
        if constexpr (encoding == Encoding::sse2)
        {
            cutoffs = raisedCutoffs<encoding> (controls.octaves, controls.cutoff, limit);
            laterCutoffs = raisedCutoffs<encoding> (later.octaves, later.cutoff, limit);
        }
        else
        {
            Floats raised, laterRaised;
            portable::lanes::exp2OfEight (controls.octaves, later.octaves, raised, laterRaised);
            cutoffs = limitedRaise (controls.octaves, controls.cutoff, raised, limit);
            laterCutoffs = limitedRaise (later.octaves, later.cutoff, laterRaised, limit);
        }
    }

    template <Encoding encoding, Layout layout, CutoffFrom from>
    Floats cutoffsOf (const BatchControls& controls) const noexcept
    {
        if constexpr (from == CutoffFrom::given)
            return controls.cutoff;
        else if constexpr (from == CutoffFrom::controls)
            return limitedCutoff (controls.cutoff, cutoffLimit<layout>());
        else
            return raisedCutoffs<encoding> (controls.octaves, controls.cutoff, cutoffLimit<layout>());
    }

    // LowpassSection's tuning in four lanes.
    LowpassSection::Tuning<Floats> tuningOfFour (Floats cutoff, Floats resonance) const noexcept
    {
        Floats sn, cs;
        portable::lanes::sinCosOfFour (LowpassSection::angleOf (cutoff, joinLower (sampleRate, sampleRate)), sn, cs);
        return LowpassSection::tuningFor (sn, cs, resonance);
    }

    // LowpassSection's tuning of two registers of four lanes, the two evaluations' operations
    // interleaved.
    CRVD_FORCE_INLINE void tuningsOfEight (Floats cutoff, Floats resonance, Floats laterCutoff, Floats laterResonance,
                                           LowpassSection::Tuning<Floats>& tuning,
                                           LowpassSection::Tuning<Floats>& laterTuning) const noexcept
    {
        const Floats rate = joinLower (sampleRate, sampleRate);
        Floats sn, cs, laterSn, laterCs;
        portable::lanes::sinCosOfEight (LowpassSection::angleOf (cutoff, rate),
                                        LowpassSection::angleOf (laterCutoff, rate), sn, cs, laterSn, laterCs);
        tuning = LowpassSection::tuningFor (sn, cs, resonance);
        laterTuning = LowpassSection::tuningFor (laterSn, laterCs, laterResonance);
    }

    // A batch's tuning to the coefficients of its samples, for both channels.
    template <Layout layout, typename Placement>
    static void distribute (const LowpassSection::Tuning<Floats>& tuning, SectionCoefficients* tunings,
                            Placement placement) noexcept
    {
        if constexpr (layout == Layout::twoPairs)
        {
            tunings[placement[0]] = { tuning.b0, joinLower (tuning.b1, tuning.b0), joinLower (tuning.c1, tuning.c2) };
            tunings[placement[1]] = { upperHalf (tuning.b0), joinUpper (tuning.b1, tuning.b0),
                                      joinUpper (tuning.c1, tuning.c2) };
        }
        else
        {
            // [b1, b0] and [c1, c2] of two samples each, then each sample's pair doubled for the lanes.
            const Floats b1b0Earlier = interleaveLower (tuning.b1, tuning.b0),
                         b1b0Later = interleaveUpper (tuning.b1, tuning.b0);
            const Floats c1c2Earlier = interleaveLower (tuning.c1, tuning.c2),
                         c1c2Later = interleaveUpper (tuning.c1, tuning.c2);
            const auto spread = [] (Floats b1b2, Floats c1c2)
            {
                return SectionCoefficients { upperHalf (b1b2), b1b2, c1c2 };
            };
            tunings[placement[0]] = spread (interleaveLower (b1b0Earlier, b1b0Earlier),
                                            interleaveLower (c1c2Earlier, c1c2Earlier));
            tunings[placement[1]] = spread (interleaveUpper (b1b0Earlier, b1b0Earlier),
                                            interleaveUpper (c1c2Earlier, c1c2Earlier));
            tunings[placement[2]] = spread (interleaveLower (b1b0Later, b1b0Later),
                                            interleaveLower (c1c2Later, c1c2Later));
            tunings[placement[3]] = spread (interleaveUpper (b1b0Later, b1b0Later),
                                            interleaveUpper (c1c2Later, c1c2Later));
        }
    }

    // A batch's cutoffs to its samples, each sample's in lanes 0 and 1.
    template <Layout layout, typename Placement>
    static void distributeCutoffs (Floats cutoff, Floats* cutoffs, Placement placement) noexcept
    {
        if constexpr (layout == Layout::twoPairs)
        {
            cutoffs[placement[0]] = cutoff;
            cutoffs[placement[1]] = upperHalf (cutoff);
        }
        else
        {
            const Floats earlier = interleaveLower (cutoff, cutoff), later = interleaveUpper (cutoff, cutoff);
            cutoffs[placement[0]] = earlier;
            cutoffs[placement[1]] = upperHalf (earlier);
            cutoffs[placement[2]] = later;
            cutoffs[placement[3]] = upperHalf (later);
        }
    }

    // The cutoffs of a batch's last sample in lanes 0 and 1.
    template <Layout layout>
    static Floats lastSampleCutoffs (Floats cutoff) noexcept
    {
        return layout == Layout::fourAlike ? splat (laneOf (cutoff, 3)) : upperHalf (cutoff);
    }

    // The step from a register of controls to its cutoffs, returned, and then its coefficients.
    template <Encoding encoding, Layout layout, CutoffFrom from, typename Placement>
    CRVD_FORCE_INLINE Floats tuneBatch (const BatchControls& controls, SectionCoefficients* tunings,
                                        Placement placement) const noexcept
    {
        const Floats cutoffs = cutoffsOf<encoding, layout, from> (controls);
        distribute<layout> (tuningOfFour (cutoffs, controls.resonance), tunings, placement);
        return cutoffs;
    }

    // The same for two registers raised by the envelope, consecutive samples from `first`: the two
    // evaluations' operations side by side. The later register's cutoffs returned.
    template <Encoding encoding, Layout layout>
    CRVD_FORCE_INLINE Floats tuneRaisedPairOfBatches (const BatchControls& controls, const BatchControls& later,
                                                      SectionCoefficients* tunings, int first) const noexcept
    {
        Floats cutoffs, laterCutoffs;
        raisedCutoffsOfEight<encoding> (controls, later, cutoffLimit<layout>(), cutoffs, laterCutoffs);
        LowpassSection::Tuning<Floats> tuning, laterTuning;
        tuningsOfEight (cutoffs, controls.resonance, laterCutoffs, later.resonance, tuning, laterTuning);
        distribute<layout> (tuning, tunings, Consecutive { first });
        distribute<layout> (laterTuning, tunings, Consecutive { first + samplesPerRegister (layout) });
        return laterCutoffs;
    }

    // The tuning pass: the coefficients the control pass left to compute, so that no sample's wait
    // on its exponential, sine and divisions holds up the next one's; then the sweep cache's
    // entries of the sweeping samples, and the tunings of the samples that kept theirs.
    template <Encoding encoding>
    CRVD_FORCE_INLINE void tuningPass (ChunkPlan& plan, const SharedSamples& shared, int length) noexcept
    {
        tuneListed<encoding, Layout::twoPairs, CutoffFrom::envelope> (plan, shared, plan.unlikeSweeps);
        tuneListed<encoding, Layout::fourAlike, CutoffFrom::envelope> (plan, shared, plan.alikeSweeps);
        tuneListed<encoding, Layout::twoPairs, CutoffFrom::given> (plan, shared, plan.unlikeCutoffs);
        tuneListed<encoding, Layout::fourAlike, CutoffFrom::given> (plan, shared, plan.alikeCutoffs);
        // A sweep retuned last: the cutoffs it was computed with.
        if (anyOfBothLanes (isNaN (cachedCutoff)))
            cachedCutoff = plan.cutoffs[plan.lastRetuned()];
        if (sweep != nullptr && shared.cutoffAndResonanceSteady)
        {
            rememberSweeps (plan, shared, plan.alikeSweeps);
            rememberSweeps (plan, shared, plan.unlikeSweeps);
        }
        plan.fillKeptTunings (length);
        coefficients = plan.tunings[length - 1];
    }

    // A list's cutoffs and coefficients, a register's batch at a time.
    template <Encoding encoding, Layout layout, CutoffFrom from>
    CRVD_FORCE_INLINE void tuneListed (ChunkPlan& plan, const SharedSamples& shared, SampleList& list) noexcept
    {
        constexpr int groupSize = samplesPerRegister (layout);
        list.fillUpToGroups<groupSize>();
        for (int group = 0; group < list.count; group += groupSize)
        {
            const Listed batch { list.at + group };
            const Floats cutoffs = tuneBatch<encoding, layout, from> (
                listedControls<layout, from> (plan, shared, batch), plan.tunings, batch);
            if constexpr (from == CutoffFrom::envelope)
                distributeCutoffs<layout> (cutoffs, plan.cutoffs, batch);
        }
    }

    // A listed batch's controls: for sweeping samples the octaves and the controls' cutoffs, for
    // the others the cutoffs the control pass wrote down.
    template <Layout layout, CutoffFrom from>
    static BatchControls listedControls (const ChunkPlan& plan, const SharedSamples& shared, Listed batch) noexcept
    {
        const float* cutoff = shared.cutoff;
        const float* resonance = shared.resonance;
        const int first = batch[0], second = batch[1];
        if constexpr (layout == Layout::twoPairs)
        {
            const Floats resonances = packed (resonance[first], resonance[first], resonance[second], resonance[second]);
            if constexpr (from == CutoffFrom::envelope)
                return { joinLower (plan.octaves[first], plan.octaves[second]),
                         packed (cutoff[first], cutoff[first], cutoff[second], cutoff[second]), resonances };
            else
                return { zeroFloats(), joinLower (plan.cutoffs[first], plan.cutoffs[second]), resonances };
        }
        else
        {
            const int third = batch[2], fourth = batch[3];
            const Floats resonances = packed (resonance[first], resonance[second], resonance[third], resonance[fourth]);
            // Lane 0 of each sample's record, as lanes 0 to 3.
            const auto lane0OfEach = [&] (const Floats* records)
            {
                return joinLower (interleaveLower (records[first], records[second]),
                                  interleaveLower (records[third], records[fourth]));
            };
            if constexpr (from == CutoffFrom::envelope)
                return { lane0OfEach (plan.octaves),
                         packed (cutoff[first], cutoff[second], cutoff[third], cutoff[fourth]), resonances };
            else
                return { zeroFloats(), lane0OfEach (plan.cutoffs), resonances };
        }
    }

    // The sweep cache's entries of a list's sweeping samples, where they have places.
    void rememberSweeps (const ChunkPlan& plan, const SharedSamples& shared, const SampleList& list) const noexcept
    {
        for (int i = 0; i < list.count; ++i)
        {
            const int at = list.at[i];
            if (anyOfBothLanes (greaterThan (plan.places[at], splatInts (SweepCache::kNoPlace))))
                rememberSweep (plan.octaves[at], plan.places[at], shared.cutoff[at], shared.resonance[at],
                               plan.cutoffs[at], plan.tunings[at]);
        }
    }

    // The sweep cache's entries for a sample's lanes, from its cutoffs and coefficients.
    void rememberSweep (Floats octaves, Ints place, float cutoff, float resonance, Floats cutoffs,
                        const SectionCoefficients& tuning) const noexcept
    {
        alignas (16) float octave[4], fs[4], b0[4], b1b2[4], c1c2[4];
        alignas (16) int places[4];
        storeFourAligned (places, place);
        storeFourAligned (octave, octaves);
        storeFourAligned (fs, cutoffs);
        storeFourAligned (b0, tuning.b0);
        storeFourAligned (b1b2, tuning.b1b2);
        storeFourAligned (c1c2, tuning.c1c2);
        for (int lane = 0; lane < 2; ++lane)
            if (places[lane] >= 0)
                sweep->entries[static_cast<std::size_t> (places[lane])] = { octave[lane], cutoff,        resonance,
                                                                            fs[lane],     b0[lane],      b1b2[lane],
                                                                            c1c2[lane],   c1c2[lane + 2] };
    }
};
} // namespace crvd::chain::lanes
#endif
