#include "LaneChain.h"

#if CRVD_HAS_LANE_CHAIN
// The four-lane math's vectors of doubles pass only between functions inlined here, so GCC's
// note that their passing changed between its versions does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "LaneChunkPlan.h"
#include "LaneFilters.h"
#include "LaneFollowers.h"
#include "LaneLoFi.h"
#include "LaneState.h"
#include "LaneTuning.h"

#include <array>

// Two channels side by side in lane registers, lane 0 and lane 1 (lanes 2 and 3 idle along, or
// holding a second sample). Every lane performs, operation for operation, the float arithmetic of
// ChannelLocals::process, so each channel's output is bit for bit the one it gets alone: the
// stages' own kernels on lanes where the two-lane form is the point, their scalar functions per
// lane elsewhere. The sine, cosine and 2^x are PortableMath.h's, in their lane forms. This file
// holds the chunk and its control pass; the followers' steps, the tuning, the filter and the
// lo-fi passes are in LaneFollowers.h, LaneTuning.h, LaneFilters.h and LaneLoFi.h.
namespace crvd::chain::lanes
{
namespace
{
// An entry of the sweep cache loaded whole: its key (octaves, cutoff, resonance) in these lanes,
// its cutoff in lane 3.
constexpr int kEntryKeyLanes = 0b0111;

// A stereo chunk's samples: lane 0 the left channel, lane 1 the right.
struct StereoSamples
{
    float* left;
    float* right;

    // Sample `at` in lanes 0 and 1; samples `at` and `at + 1` as [left, right, next left, next right].
    Floats one (int at) const noexcept { return pair (left[at], right[at]); }
    Floats two (int at) const noexcept { return interleaveLower (loadTwo (left + at), loadTwo (right + at)); }

    // `count` (one or two) samples' output from [left, right, next left, next right].
    void store (int at, int count, Floats y) const noexcept
    {
        const Floats byChannel = swapMiddle (y); // [left, next left, right, next right]
        if (count == 2)
        {
            storeLowerTwo (left + at, byChannel);
            storeUpperTwo (right + at, byChannel);
        }
        else
        {
            storeLane0 (left + at, byChannel);
            storeLane0 (right + at, upperHalf (byChannel));
        }
    }
};

// A mono chunk's samples: the same channel in both lanes, lane 0 kept.
struct MonoSamples
{
    float* samples;

    Floats one (int at) const noexcept { return splat (samples[at]); }

    Floats two (int at) const noexcept
    {
        const Floats both = loadTwo (samples + at);
        return interleaveLower (both, both);
    }

    void store (int at, int count, Floats y) const noexcept
    {
        storeLane0 (samples + at, y);
        if (count == 2)
            storeLane0 (samples + at + 1, upperHalf (y));
    }
};

// What every pass reads of a chunk: its samples and length, the per-sample values every channel
// shares and the followers' threshold. Passed by value, apart from the plan the passes write, so
// that the compiler keeps it in registers.
template <typename Samples>
struct Chunk
{
    Samples samples;
    int length;
    const SharedSamples& shared;
    Floats threshold;
};

// A run of samples from `start` while both envelopes fall with no stage ending: each lane's
// levels from the sweep cache's table, the places in the sweep from `firstPlace` on.
struct FallingRun
{
    int start, length;
    const float* left;
    const float* right;
    Ints firstPlace;

    Floats levels (int at) const noexcept { return pair (left[at - start], right[at - start]); }

    // The octaves of four samples from `at` in one lane, whose levels start at `levels`.
    Floats octavesOfFour (const float* levels, int at, const SharedSamples& shared) const noexcept
    {
        return multiply (multiply (splat (kEnvelopeOctaves), loadFour (levels + (at - start))),
                         loadFour (shared.depth + at));
    }
};

template <std::size_t registers>
bool allRaised (const std::array<BatchControls, registers>& batch) noexcept
{
    for (const auto& controls : batch)
        if (laneBits (notEqual (controls.octaves, zeroFloats())) != kAllFourLanes)
            return false;
    return true;
}

// Both channels through a chunk: ChannelLocals::process per lane, in the instructions of an
// encoding. A chunk goes through four passes: the controls (envelope, and the coefficients kept,
// recalled or computed as they go), the tuning of the coefficients the control pass left to
// compute, the recursions, then the lo-fi stages. Each pass runs through the chunk on its own, so
// that consecutive samples overlap in the processor instead of waiting for one long chain per
// sample.
template <Encoding encoding>
struct LanePair : LaneTuning
{
    using LaneTuning::LaneTuning;

    // Samples the followers take in stepSteadyFollowers before one of them may end its stage.
    int steadyFollowerSamples = 0;

    template <typename Samples>
    CRVD_FORCE_INLINE float processChunk (Samples samples, int length, const SharedSamples& shared,
                                          const ChannelSettings& settings) noexcept
    {
        const SectionCoefficients initial = coefficients;
        const Chunk<Samples> chunk { samples, length, shared, splat (settings.thresholdLevel) };
        ChunkPlan plan (lanesAlike (sampleRate));
        controlPass (plan, chunk);
        if (plan.anyRetuned())
            tuningPass<encoding> (plan, shared, length);
        const Floats peak = filterPass (*this, plan, length, initial, splat (settings.gain));
        loFiPass (plan.outputs, shared.noise, length, samples, settings);
        return std::max (lane0 (peak), lane1 (peak));
    }

    // The control pass: a run of samples wherever the followers and controls allow one, and
    // between runs one sample at a time.
    template <typename Samples>
    CRVD_FORCE_INLINE void controlPass (ChunkPlan& plan, const Chunk<Samples>& chunk) noexcept
    {
        for (int at = 0; at < chunk.length;)
        {
            at += takeRun (plan, chunk, at);
            if (at < chunk.length)
                controlOneSample (plan, chunk, at++);
        }
    }

    // The run from `at` that the followers and controls allow, if any: how many samples it took.
    template <typename Samples>
    CRVD_FORCE_INLINE int takeRun (ChunkPlan& plan, const Chunk<Samples>& chunk, int at) noexcept
    {
        const bool steady = chunk.shared.cutoffAndResonanceSteady;
        if (! anyFollowerRunning && steady && tunedAtRest)
            return takeSteadyIdleRun (plan, chunk, at);
        if (! anyFollowerRunning && ! steady && plan.ratesAlike != 0)
            return takeMovingIdleRun (plan, chunk, at);
        if (sweep != nullptr && steadyFollowerSamples > 0 && bothFalling (follower))
            return steady ? takeFallingRun<true> (plan, chunk, at) : takeFallingRun<false> (plan, chunk, at);
        return 0;
    }

    // Idle envelopes and steady controls, tuned at rest: only the quiet counts move until a lane
    // triggers; kept in a local for the run.
    template <typename Samples>
    CRVD_FORCE_INLINE int takeSteadyIdleRun (ChunkPlan& plan, const Chunk<Samples>& chunk, int from) noexcept
    {
        Ints quietCount = follower.quietCount;
        const Ints holdSamples = follower.holdSamples;
        int at = from;
        // Two samples at a time while both counts are at least two short of the hold length:
        // neither sample can trigger, and each count is one more or zero.
        const Ints holdLessOne = subtract (holdSamples, splatInts (1));
        for (; at + 1 < chunk.length && anyOfBothLanes (greaterThan (holdLessOne, quietCount)) == kBothChannels;
             at += 2)
            quietCount = countQuietOverTwo (quietCount, plan.takeInputPair (at, chunk.samples), chunk.threshold);
        for (; at < chunk.length; ++at)
        {
            const Floats x = chunk.samples.one (at);
            if (! countQuietUnlessTriggered (quietCount, holdSamples, x, chunk.threshold))
                break;
            plan.inputs[at] = x;
        }
        follower.quietCount = quietCount;
        return at - from;
    }

    // Idle envelopes and moving controls, one sample rate: every sample retunes to its own cutoff
    // and resonance, the same in both lanes, so four samples share one evaluation, made here,
    // while both counts are at least four short of the hold length (none of the four can
    // trigger). A sample whose controls equal the one before's computes the same coefficients.
    template <typename Samples>
    CRVD_FORCE_INLINE int takeMovingIdleRun (ChunkPlan& plan, const Chunk<Samples>& chunk, int from) noexcept
    {
        const SharedSamples& shared = chunk.shared;
        Ints quietCount = follower.quietCount;
        const Ints holdLessThree = subtract (follower.holdSamples, splatInts (3));
        int at = from;
        Floats cutoff = zeroFloats();
        for (; at + 4 <= chunk.length && anyOfBothLanes (greaterThan (holdLessThree, quietCount)) == kBothChannels;
             at += 4)
        {
            quietCount = countQuietOverTwo (quietCount, plan.takeInputPair (at, chunk.samples), chunk.threshold);
            quietCount = countQuietOverTwo (quietCount, plan.takeInputPair (at + 2, chunk.samples), chunk.threshold);
            const BatchControls controls { zeroFloats(), loadFour (shared.cutoff + at),
                                           loadFour (shared.resonance + at) };
            cutoff = tuneBatch<encoding, Layout::fourAlike, CutoffFrom::controls> (controls, plan.tunings,
                                                                                   Consecutive { at });
        }
        if (at == from)
            return 0;
        plan.recordRetuned (from, at - from);
        follower.quietCount = quietCount;
        tunedTo (lastSampleCutoffs<Layout::fourAlike> (cutoff), splat (shared.resonance[at - 1]));
        tunedAtRest = false;
        return at - from;
    }

    // Both envelopes falling with no stage ending: the control pass for a run of samples at once,
    // each taking the next levels of the sweep cache's table, up to a sample whose octaves are
    // zero in both lanes (controlOneSample takes that one).
    template <bool steadyControls, typename Samples>
    CRVD_FORCE_INLINE int takeFallingRun (ChunkPlan& plan, const Chunk<Samples>& chunk, int from) noexcept
    {
        const float* levels = sweep->fallLevels.data();
        const FallingRun run { from, std::min (steadyFollowerSamples, chunk.length - from),
                               levels + lane0 (follower.counter), levels + lane1 (follower.counter),
                               add (follower.counter, splatInts (sweep->fallingPlace (0))) };
        int taken = 0;
        if constexpr (! steadyControls)
            taken = takeFallingBatches (plan, chunk, run);
        taken = takeFallingSamples<steadyControls> (plan, chunk, run, taken);
        if (taken == 0)
            return 0;
        plan.recordRetuned (from, taken);
        // The followers' steps of the run.
        follower.level = run.levels (from + taken - 1);
        follower.counter = add (follower.counter, splatInts (taken));
        steadyFollowerSamples -= taken;
        tunedAtRest = false;
        return taken;
    }

    // Under moving controls, which the cache does not serve, the samples of a falling run whose
    // octaves are all non-zero have their coefficients computed as the run takes them: four
    // samples to one evaluation where both envelopes are at the same count (one sample rate), both
    // lanes then taking the same levels; two samples to one elsewhere. The samples taken returned.
    template <typename Samples>
    CRVD_FORCE_INLINE int takeFallingBatches (ChunkPlan& plan, const Chunk<Samples>& chunk,
                                              const FallingRun& run) noexcept
    {
        if (plan.ratesAlike == 0 || run.left != run.right)
            return takeFallingBatchesOf<Layout::twoPairs, 2> (plan, chunk, run, 0);
        const int taken = takeFallingBatchesOf<Layout::fourAlike, 2> (plan, chunk, run, 0);
        return takeFallingBatchesOf<Layout::fourAlike, 1> (plan, chunk, run, taken);
    }

    // Batches of one register, or of two side by side, from `taken` samples into the run on; the
    // samples taken so far returned.
    template <Layout layout, int registers, typename Samples>
    CRVD_FORCE_INLINE int takeFallingBatchesOf (ChunkPlan& plan, const Chunk<Samples>& chunk, const FallingRun& run,
                                                int taken) noexcept
    {
        constexpr int batchSamples = registers * samplesPerRegister (layout);
        for (; taken + batchSamples <= run.length; taken += batchSamples)
        {
            const int at = run.start + taken;
            const auto batch = fallingBatch<layout, registers> (chunk.shared, run, at);
            if (! allRaised (batch))
                break;
            Floats last;
            if constexpr (registers == 2)
                last = tuneRaisedPairOfBatches<encoding, layout> (batch[0], batch[1], plan.tunings, at);
            else
                last = tuneBatch<encoding, layout, CutoffFrom::envelope> (batch[0], plan.tunings, Consecutive { at });
            for (int pair = 0; pair < batchSamples; pair += 2)
                plan.takeInputPair (at + pair, chunk.samples);
            tunedTo (lastSampleCutoffs<layout> (last), splat (chunk.shared.resonance[at + batchSamples - 1]));
        }
        return taken;
    }

    // A falling run's batch at `at`: the octaves of its levels and depths, the controls' cutoffs
    // and resonances.
    template <Layout layout, int registers>
    static std::array<BatchControls, static_cast<std::size_t> (registers)>
    fallingBatch (const SharedSamples& shared, const FallingRun& run, int at) noexcept
    {
        const auto controlsOf = [&shared] (Floats octaves, int from)
        {
            return BatchControls { octaves, loadFour (shared.cutoff + from), loadFour (shared.resonance + from) };
        };
        if constexpr (layout == Layout::fourAlike)
        {
            std::array<BatchControls, static_cast<std::size_t> (registers)> batch;
            for (int i = 0; i < registers; ++i)
                batch[static_cast<std::size_t> (i)] = controlsOf (run.octavesOfFour (run.left, at + 4 * i, shared),
                                                                  at + 4 * i);
            return batch;
        }
        else
        {
            // Four samples as two registers of two, [left, right, next left, next right].
            static_assert (registers == 2);
            const BatchControls left = controlsOf (run.octavesOfFour (run.left, at, shared), at);
            const Floats right = run.octavesOfFour (run.right, at, shared);
            return { BatchControls { interleaveLower (left.octaves, right), interleaveLower (left.cutoff, left.cutoff),
                                     interleaveLower (left.resonance, left.resonance) },
                     BatchControls { interleaveUpper (left.octaves, right), interleaveUpper (left.cutoff, left.cutoff),
                                     interleaveUpper (left.resonance, left.resonance) } };
        }
    }

    // A falling run's samples one at a time from `taken` on, each recalled from the sweep cache
    // where the controls are steady and the entries hold its key, or left to the tuning pass; the
    // samples taken so far returned.
    template <bool steadyControls, typename Samples>
    CRVD_FORCE_INLINE int takeFallingSamples (ChunkPlan& plan, const Chunk<Samples>& chunk, const FallingRun& run,
                                              int taken) noexcept
    {
        for (; taken < run.length; ++taken)
        {
            const int at = run.start + taken;
            const Floats octaves = multiply (multiply (splat (kEnvelopeOctaves), run.levels (at)),
                                             splat (chunk.shared.depth[at]));
            if (anyOfBothLanes (notEqual (octaves, zeroFloats())) == 0)
                break;
            plan.takeInput (at, chunk.samples);
            const Ints place = add (run.firstPlace, splatInts (taken));
            if (! (steadyControls && recallSweep (plan, chunk.shared, at, octaves, place)))
                tuneSweeping (plan, chunk.shared, at, octaves, place);
        }
        return taken;
    }

    // One sample's envelope and coefficients, between runs.
    template <typename Samples>
    CRVD_FORCE_INLINE void controlOneSample (ChunkPlan& plan, const Chunk<Samples>& chunk, int at) noexcept
    {
        const Floats x = chunk.samples.one (at);
        plan.inputs[at] = x;
        bool retunes;
        if (! anyFollowerRunning
            && countQuietUnlessTriggered (follower.quietCount, follower.holdSamples, x, chunk.threshold))
        {
            retunes = tuneAtRest (plan, chunk.shared, at);
        }
        else
        {
            Ints place = splatInts (SweepCache::kNoPlace);
            const Floats envelope = stepFollowers (x, chunk.threshold, place);
            retunes = tuneToEnvelope (plan, chunk.shared, at, envelope, place);
        }
        if (retunes)
            plan.recordRetuned (at);
    }

    // The followers' step where one runs or starts: the short one while both run with no stage
    // ending. `place` receives the lanes' places in the sweep.
    CRVD_FORCE_INLINE Floats stepFollowers (Floats x, Floats threshold, Ints& place) noexcept
    {
        if (steadyFollowerSamples > 0)
        {
            --steadyFollowerSamples;
            return stepSteadyFollowers (follower, sweep, place);
        }
        const Floats envelope = stepRunningFollowers (follower, x, threshold, sweep, place);
        anyFollowerRunning = anyFollowerRuns (follower);
        steadyFollowerSamples = samplesBothRunOn (follower);
        return envelope;
    }

    // Idle envelopes: the sample's cutoff and resonance. With steady controls they stay as tuned
    // until an envelope runs, and the steady idle run takes every sample that follows. These and
    // the tunings below say whether the sample retunes.
    CRVD_FORCE_INLINE bool tuneAtRest (ChunkPlan& plan, const SharedSamples& shared, int at) noexcept
    {
        tunedAtRest = shared.cutoffAndResonanceSteady;
        return tuneToControls (plan, shared, at);
    }

    // Where the envelope moves the cutoff, the sample's sweep, recalled from the cache or left to
    // the tuning pass; elsewhere its controls' cutoff.
    CRVD_FORCE_INLINE bool tuneToEnvelope (ChunkPlan& plan, const SharedSamples& shared, int at, Floats envelope,
                                           Ints place) noexcept
    {
        const Floats octaves = multiply (multiply (splat (kEnvelopeOctaves), envelope), splat (shared.depth[at]));
        tunedAtRest = false;
        if (anyOfBothLanes (notEqual (octaves, zeroFloats())) == 0)
            return tuneToControls (plan, shared, at);
        // The cache is looked up and filled with steady controls only: the keys of moving
        // controls will not come again.
        if (! shared.cutoffAndResonanceSteady)
            tuneSweeping (plan, shared, at, octaves, splatInts (SweepCache::kNoPlace));
        else if (! recallSweep (plan, shared, at, octaves, place))
            tuneSweeping (plan, shared, at, octaves, place);
        return true;
    }

    // The controls' cutoff and resonance, where they differ from those tuned to; the coefficients
    // are computed in the tuning pass.
    CRVD_FORCE_INLINE bool tuneToControls (ChunkPlan& plan, const SharedSamples& shared, int at) noexcept
    {
        const Floats cutoff = clampCutoff (splat (shared.cutoff[at])), resonance = splat (shared.resonance[at]);
        if (anyOfBothLanes (bitOr (notEqual (cutoff, cachedCutoff), notEqual (resonance, cachedResonance))) == 0)
            return false;
        tunedTo (cutoff, resonance);
        plan.listDeferred (at, cutoff);
        return true;
    }

    // A sweeping sample: its cutoffs raised by 2^octaves and its coefficients computed in the
    // tuning pass, and with them the sweep cache's entries for the lanes' places. (A lane whose
    // entry already holds the key gets the entry's values so: the cache only remembers what
    // computing gives.)
    CRVD_FORCE_INLINE void tuneSweeping (ChunkPlan& plan, const SharedSamples& shared, int at, Floats octaves,
                                         Ints place) noexcept
    {
        forgetCutoff (shared.resonance[at]);
        plan.listSwept (at, octaves, place);
    }

    // Both lanes' cutoffs and coefficients from the sweep cache, when both entries hold the key;
    // the coefficients go straight to the sample's tuning.
    CRVD_FORCE_INLINE bool recallSweep (ChunkPlan& plan, const SharedSamples& shared, int at, Floats octaves,
                                        Ints place) noexcept
    {
        const int left = lane0 (place), right = lane1 (place);
        if (sweep == nullptr || left < 0 || right < 0)
            return false;
        const float cutoff = shared.cutoff[at], resonance = shared.resonance[at];
        const float* entryLeft = sweep->entryValues (left);
        const float* entryRight = sweep->entryValues (right);
        const Floats keyLeft = loadFour (entryLeft), keyRight = loadFour (entryRight);
        const Floats wanted = packed (0.0f, cutoff, resonance, 0.0f);
        const int leftMatches = laneBits (equal (keyLeft, withLane0Of (wanted, octaves)));
        const int rightMatches = laneBits (equal (keyRight, withLane0Of (wanted, broadcastLane1 (octaves))));
        if ((leftMatches & rightMatches & kEntryKeyLanes) != kEntryKeyLanes)
            return false;

        // [b0, b1, c1, c2] of each lane to the section's layout.
        const Floats left4 = loadFour (entryLeft + 4), right4 = loadFour (entryRight + 4);
        const Floats b0b1 = interleaveLower (left4, right4); // [b0 l, b0 r, b1 l, b1 r]
        plan.tunings[at] = { b0b1, swapHalves (b0b1), interleaveUpper (left4, right4) };
        const Floats fs = interleaveUpper (keyLeft, keyRight); // [resonance, resonance, f l, f r]
        tunedTo (upperHalf (fs), splat (resonance));
        return true;
    }
};

// Two channels through a chunk, lane 0 the left and lane 1 the right.
template <Encoding encoding>
CRVD_FORCE_INLINE float stereoChunk (ChannelState& leftState, ChannelState& rightState, float* left, float* right,
                                     int length, const SharedSamples& shared, const ChannelSettings& settings) noexcept
{
    LanePair<encoding> lanes (leftState, rightState);
    lanes.useSweepCache (shared.sweep, leftState, rightState);
    const float peak = lanes.processChunk (StereoSamples { left, right }, length, shared, settings);
    lanes.storeInto (leftState, false, settings.thresholdLevel);
    lanes.storeInto (rightState, true, settings.thresholdLevel);
    return peak;
}

// One channel through a chunk: the same channel in both lanes, lane 0 kept.
template <Encoding encoding>
CRVD_FORCE_INLINE float monoChunk (ChannelState& state, float* samples, int length, const SharedSamples& shared,
                                   const ChannelSettings& settings) noexcept
{
    LanePair<encoding> lanes (state, state);
    lanes.useSweepCache (shared.sweep, state, state);
    const float peak = lanes.processChunk (MonoSamples { samples }, length, shared, settings);
    lanes.storeInto (state, false, settings.thresholdLevel);
    return peak;
}

// The chunk functions compiled twice: for SSE2, which every x86-64 processor has, and with the
// AVX encoding of the same instructions (three operands, fewer register copies, and the four-lane
// math in whole 256-bit registers), taken where the processor and system support it. Both perform
// the same float operations, so the output is the same bits either way.
#define CRVD_LANE_CHUNK_VARIANT(name, encoding, attributes)                                                          \
    attributes float name (ChannelState& leftState, ChannelState& rightState, float* left, float* right, int length, \
                           const SharedSamples& shared, const ChannelSettings& settings) noexcept                    \
    {                                                                                                                \
        return stereoChunk<encoding> (leftState, rightState, left, right, length, shared, settings);                 \
    }                                                                                                                \
    attributes float name (ChannelState& state, float* samples, int length, const SharedSamples& shared,             \
                           const ChannelSettings& settings) noexcept                                                 \
    {                                                                                                                \
        return monoChunk<encoding> (state, samples, length, shared, settings);                                       \
    }

#if defined(__aarch64__)
// arm64 has the one encoding, NEON.
CRVD_LANE_CHUNK_VARIANT (processChunkNeon, Encoding::neon, __attribute__ ((flatten)))
#else
CRVD_LANE_CHUNK_VARIANT (processChunkSse2, Encoding::sse2, __attribute__ ((flatten)))
CRVD_LANE_CHUNK_VARIANT (processChunkAvx, Encoding::avx, __attribute__ ((target ("avx"), flatten)))
#endif
#undef CRVD_LANE_CHUNK_VARIANT
} // namespace

float processChunkInLanes (ChannelState& leftState, ChannelState& rightState, float* left, float* right, int length,
                           const SharedSamples& shared, const ChannelSettings& settings, Encoding encoding) noexcept
{
#if defined(__aarch64__)
    static_cast<void> (encoding);
    return processChunkNeon (leftState, rightState, left, right, length, shared, settings);
#else
    return encoding == Encoding::avx ? processChunkAvx (leftState, rightState, left, right, length, shared, settings)
                                     : processChunkSse2 (leftState, rightState, left, right, length, shared, settings);
#endif
}

float processChunkInLanes (ChannelState& state, float* samples, int length, const SharedSamples& shared,
                           const ChannelSettings& settings, Encoding encoding) noexcept
{
#if defined(__aarch64__)
    static_cast<void> (encoding);
    return processChunkNeon (state, samples, length, shared, settings);
#else
    return encoding == Encoding::avx ? processChunkAvx (state, samples, length, shared, settings)
                                     : processChunkSse2 (state, samples, length, shared, settings);
#endif
}
} // namespace crvd::chain::lanes
#endif
