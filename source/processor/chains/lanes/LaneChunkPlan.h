#pragma once

#include "source/processor/chains/ChannelChain.h"
#include "source/processor/encodings/LaneOps.h"
#include "LaneState.h"

#include <cstdint>

#if CRVD_HAS_LANE_CHAIN
namespace crvd::chain::lanes
{
// Samples of a chunk, by their index, in the order the control pass listed them; with room to
// repeat the last one up to a whole group of four.
struct SampleList
{
    int at[SharedSamples::kLength + 3];
    int count = 0;

    // The last sample repeated up to a whole group: computing it again gives the same bits.
    template <int groupSize>
    void fillUpToGroups() noexcept
    {
        if (count == 0)
            return;
        const int last = at[count - 1];
        for (int i = 0; i < groupSize - 1; ++i)
            at[count + i] = last;
    }
};

// A sample for one of two lists, without a branch on which: written to both, counted in the
// first where `inFirst` is 1, in the second where it is 0.
inline void addToOneOf (SampleList& first, SampleList& second, int sample, int inFirst) noexcept
{
    first.at[first.count] = second.at[second.count] = sample;
    first.count += inFirst;
    second.count += 1 - inFirst;
}

// 1 where lanes 0 and 1 hold the same bits, else 0.
inline int lanesAlike (Floats v) noexcept
{
    return anyOfBothLanes (equal (asInts (v), asInts (broadcastLane1 (v)))) & kLeftLane;
}

// What one chunk's control pass leaves for the passes after it: every sample's input in lanes 0
// and 1; which samples retuned, with the coefficients the control pass wrote, and the samples
// whose coefficients the tuning pass computes, listed by what they are computed from; and the
// filter pass's output. A sample that did not retune keeps the coefficients before it.
struct ChunkPlan
{
    static constexpr int kLength = SharedSamples::kLength;
    static_assert (kLength <= 64, "a chunk's samples are bits of one 64-bit word");

    // 1 where both lanes have one sample rate, so that lanes alike in their cutoffs (or octaves)
    // compute alike coefficients.
    const int ratesAlike;

    Floats inputs[kLength];
    std::uint64_t retuned = 0; // bit n: sample n has coefficients of its own, in tunings[n]
    SectionCoefficients tunings[kLength];

    // Where both lanes would compute from the same bits, one lane's result serves both channels
    // and four samples take one evaluation: the sweeping samples with alike octaves, and the
    // others with alike cutoffs. The rest go two at a time.
    Floats cutoffs[kLength], octaves[kLength];
    Ints places[kLength]; // in the sweep cache
    SampleList alikeSweeps, unlikeSweeps, alikeCutoffs, unlikeCutoffs;

    alignas (16) float outputs[2 * kLength + 2]; // [left, right] per sample, and the pair after an odd last one

    explicit ChunkPlan (int ratesAlikeIn) noexcept : ratesAlike (ratesAlikeIn) {}

    template <typename Samples>
    void takeInput (int at, const Samples& samples) noexcept
    {
        inputs[at] = samples.one (at);
    }

    // Samples `at` and `at + 1`, returned as [left, right, next left, next right].
    template <typename Samples>
    Floats takeInputPair (int at, const Samples& samples) noexcept
    {
        const Floats x = samples.two (at);
        inputs[at] = x;
        inputs[at + 1] = upperHalf (x);
        return x;
    }

    // `count` samples from `at` on that retune: their coefficients are written by the control
    // pass, or by the tuning pass for those listed below.
    void recordRetuned (int at, int count = 1) noexcept { retuned |= samplesFrom (at, count); }

    // A sample whose coefficients the tuning pass computes from the cutoffs in its lanes.
    void listDeferred (int at, Floats cutoff) noexcept
    {
        cutoffs[at] = cutoff;
        addToOneOf (alikeCutoffs, unlikeCutoffs, at, ratesAlike & lanesAlike (cutoff));
    }

    // A sample whose cutoffs and coefficients the tuning pass computes from the envelope's octaves,
    // and remembers in the sweep cache at `place` where that is not SweepCache::kNoPlace.
    void listSwept (int at, Floats sampleOctaves, Ints place) noexcept
    {
        octaves[at] = sampleOctaves;
        places[at] = place;
        addToOneOf (alikeSweeps, unlikeSweeps, at, ratesAlike & lanesAlike (sampleOctaves));
    }

    // The bits of `count` samples from `at` on.
    static std::uint64_t samplesFrom (int at, int count) noexcept
    {
        return (count >= kLength ? ~std::uint64_t { 0 } : (std::uint64_t { 1 } << count) - 1) << at;
    }

    bool anyRetuned() const noexcept { return retuned != 0; }
    int firstRetuned (int length) const noexcept { return retuned != 0 ? __builtin_ctzll (retuned) : length; }
    int lastRetuned() const noexcept { return 63 - __builtin_clzll (retuned); }

    // Every sample after the first retuned that did not retune takes the tuning before it.
    void fillKeptTunings (int length) noexcept
    {
        const int first = firstRetuned (length);
        for (std::uint64_t kept = ~retuned & samplesFrom (first, length - first); kept != 0; kept &= kept - 1)
        {
            const int at = __builtin_ctzll (kept);
            tunings[at] = tunings[at - 1];
        }
    }
};
} // namespace crvd::chain::lanes
#endif
