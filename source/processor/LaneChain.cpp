#include "LaneChain.h"

#if CRVD_HAS_LANE_CHAIN
  #include "LaneState.h"
  #include "PortableMathLanes.h"

  #include <limits>
  #include <type_traits>

  // The four-lane math's vectors of doubles pass only between functions inlined here, so GCC's
  // note that their passing changed between its versions does not apply.
  #pragma GCC diagnostic ignored "-Wpsabi"

// Two channels side by side in lane registers, lane 0 and lane 1 (lanes 2 and 3 idle along, or
// holding a second sample). Every lane performs, operation for operation, the float arithmetic of
// ChannelLocals::process, so each channel's output is bit for bit the one it gets alone: the
// stages' own kernels on lanes where the two-lane form is the point, their scalar functions per
// lane elsewhere. The sine, cosine and 2^x are PortableMath.h's, in their two- and four-lane forms.
namespace crvd::chain::lanes
{
namespace
{
// One recursion's output per lane, memories not yet moved on: the stages' recursion before
// their checks.
CRVD_FORCE_INLINE Floats sectionOutput (const SectionState& s, Floats x, const SectionCoefficients& c) noexcept
{
    return recursionOutput (c.b0, PackedMemories { c.b1b2 }, PackedMemories { c.c1c2 }, x, PackedMemories { s.x },
                            PackedMemories { s.y });
}

CRVD_FORCE_INLINE void advance (SectionState& s, Floats x, Floats y) noexcept
{
    s.x = joinLower (x, s.x);
    s.y = joinLower (y, s.y);
}

// Clears the memories of the lanes in `bad`.
inline void clearLanes (SectionState& s, Floats bad) noexcept
{
    const Floats both = joinLower (bad, bad);
    s.x = clearWhere (both, s.x);
    s.y = clearWhere (both, s.y);
}

// The quiet count after a sample: one more, up to the hold length, or zero after a loud sample.
inline Ints countQuiet (Ints count, Ints quiet, Ints shortOfHold) noexcept
{
    return bitAnd (subtract (count, shortOfHold), quiet);
}

// The quiet counts after two samples x = [left, right, next left, next right] that cannot trigger
// (both counts at least two short of the hold length): each one more, or zero after a loud sample.
inline Ints countQuietOverTwo (Ints count, Floats x, Floats threshold) noexcept
{
    const Ints one = splatInts (1);
    const Ints quiet = asInts (lessThan (absolute (x), threshold));
    return bitAnd (add (bitAnd (add (count, one), joinLower (quiet, quiet)), one), joinUpper (quiet, quiet));
}

// A follower step for lanes of which at least one runs or starts; EnvelopeFollower::process per lane.
// With a sweep cache, the falling levels come from its table and `place` receives each lane's
// place in the sweep (-1 where the envelope is zero).
CRVD_FORCE_INLINE Floats stepRunningFollowers (FollowerState& f, Floats x, Floats threshold, const SweepCache* sweep,
                                          Ints& place) noexcept
{
    const Ints zero = zeroInts();
    const Ints one = splatInts (1);
    const Ints risingStage = splatInts (EnvelopeFollower::Rising), fallingStage = splatInts (EnvelopeFollower::Falling);

    const Ints idle = equal (f.stage, splatInts (EnvelopeFollower::Idle));
    const Ints quiet = asInts (lessThan (absolute (x), threshold));
    const Ints shortOfHold = greaterThan (f.holdSamples, f.quietCount);
    const Ints trigger = clearWhere (bitOr (quiet, shortOfHold), idle);
    f.quietCount = select (idle, countQuiet (f.quietCount, quiet, shortOfHold), f.quietCount);

    f.stage = select (trigger, risingStage, f.stage);
    f.counter = select (trigger, zero, f.counter);
    f.level = clearWhere (asFloats (trigger), f.level);

    const Ints rising = equal (f.stage, risingStage);
    const Ints falling = equal (f.stage, fallingStage);
    const Ints running = bitOr (rising, falling);
    const Ints riseDone = bitAnd (rising, greaterThan (f.counter, subtract (f.riseSamples, one)));
    Floats riseLevel = splat (1.0f);
    if (anyOfBothLanes (clearWhere (riseDone, rising)))
        riseLevel = select (asFloats (riseDone), riseLevel,
                            EnvelopeFollower::riseLevel (toFloats (f.counter), toFloats (f.riseSamples)));

    const Ints fallDone = bitAnd (falling, greaterThan (f.counter, subtract (f.fallSamples, one)));
    Floats fallLevel = zeroFloats();
    const Ints fallRuns = clearWhere (fallDone, falling);
    if (const int runs = anyOfBothLanes (fallRuns))
    {
        const int counterLeft = lane0 (f.counter), counterRight = lane1 (f.counter);
        if (sweep != nullptr)
        {
            const float* levels = sweep->fallLevels.data();
            fallLevel = pair ((runs & 1) != 0 ? levels[counterLeft] : 0.0f, (runs & 2) != 0 ? levels[counterRight] : 0.0f);
        }
        else
        {
            fallLevel = pair ((runs & 1) != 0 ? EnvelopeFollower::fallLevel (counterLeft, lane0 (f.fallSamples)) : 0.0f,
                              (runs & 2) != 0 ? EnvelopeFollower::fallLevel (counterRight, lane1 (f.fallSamples)) : 0.0f);
        }
    }
    if (sweep != nullptr)
    {
        const Ints risingPlace = select (riseDone, splatInts (sweep->topPlace()), f.counter);
        const Ints fallingPlace = add (f.counter, splatInts (sweep->fallingPlace (0)));
        place = select (rising, risingPlace, select (fallRuns, fallingPlace, splatInts (-1)));
    }

    f.level = select (asFloats (rising), riseLevel, select (asFloats (falling), fallLevel, f.level));
    f.stage = select (riseDone, fallingStage, select (fallDone, splatInts (EnvelopeFollower::Idle), f.stage));
    f.counter = select (riseDone, zero, f.counter);
    f.counter = add (f.counter, bitAnd (running, one));
    return bitAnd (asFloats (running), f.level);
}

// How many of the next samples both followers run without ending a stage: none where one is idle.
inline int samplesBothRunOn (const FollowerState& f) noexcept
{
    alignas (16) int stage[4], counter[4], rise[4], fall[4];
    storeFourAligned (stage, f.stage);
    storeFourAligned (counter, f.counter);
    storeFourAligned (rise, f.riseSamples);
    storeFourAligned (fall, f.fallSamples);
    int samples = SharedSamples::kLength;
    for (int lane = 0; lane < 2; ++lane)
    {
        if (stage[lane] == EnvelopeFollower::Idle)
            return 0;
        samples = std::min (samples, (stage[lane] == EnvelopeFollower::Rising ? rise[lane] : fall[lane]) - counter[lane]);
    }
    return std::max (samples, 0);
}

// What stepRunningFollowers does to lanes that both run and neither of which ends its stage: the
// input unread, each level the stage's next, the counters one on.
CRVD_FORCE_INLINE Floats stepSteadyFollowers (FollowerState& f, const SweepCache* sweep, Ints& place) noexcept
{
    const Ints rising = equal (f.stage, splatInts (EnvelopeFollower::Rising));
    const int risingLanes = anyOfBothLanes (rising);
    const Floats riseLevel = risingLanes != 0 ? EnvelopeFollower::riseLevel (toFloats (f.counter), toFloats (f.riseSamples))
                                              : zeroFloats();
    Floats fallLevel = zeroFloats();
    if (risingLanes == 0 && sweep != nullptr)
    {
        // Both falling, most of every envelope.
        const float* levels = sweep->fallLevels.data();
        fallLevel = pair (levels[lane0 (f.counter)], levels[lane1 (f.counter)]);
    }
    else if (risingLanes != 3)
    {
        const int counterLeft = lane0 (f.counter), counterRight = lane1 (f.counter);
        if (sweep != nullptr)
        {
            const float* levels = sweep->fallLevels.data();
            fallLevel = pair ((risingLanes & 1) == 0 ? levels[counterLeft] : 0.0f, (risingLanes & 2) == 0 ? levels[counterRight] : 0.0f);
        }
        else
        {
            fallLevel = pair ((risingLanes & 1) == 0 ? EnvelopeFollower::fallLevel (counterLeft, lane0 (f.fallSamples)) : 0.0f,
                              (risingLanes & 2) == 0 ? EnvelopeFollower::fallLevel (counterRight, lane1 (f.fallSamples)) : 0.0f);
        }
    }
    if (sweep != nullptr)
        place = select (rising, f.counter, add (f.counter, splatInts (sweep->fallingPlace (0))));
    f.level = select (asFloats (rising), riseLevel, fallLevel);
    f.counter = add (f.counter, splatInts (1));
    return f.level;
}

// Both channels through a chunk: ChannelLocals::process per lane, in the instructions of an
// encoding.
template <Encoding encoding>
struct LanePair : LaneState
{
    using LaneState::LaneState;

    // Samples the followers take in stepSteadyFollowers before one of them may end its stage.
    int steadyFollowerSamples = 0;

    // LowpassSection's tuning in lanes 0 and 1, or in all four: two samples of both channels,
    // [left, right, next left, next right].
    template <bool fourLanes>
    LowpassSection::Tuning<Floats> coefficientsInLanes (Floats f, Floats r) const noexcept
    {
        const Floats w0 = LowpassSection::angleOf (f, joinLower (sampleRate, sampleRate));
        Floats sn, cs;
        if constexpr (fourLanes)
            portable::lanes::sinCosOfFour (w0, sn, cs);
        else
            portable::lanes::sinCos (w0, sn, cs);
        return LowpassSection::tuningFor (sn, cs, r);
    }

    SectionCoefficients coefficientsFor (Floats f, Floats r) const noexcept
    {
        const auto c = coefficientsInLanes<false> (f, r);
        return { c.b0, joinLower (c.b1, c.b0), joinLower (c.c1, c.c2) };
    }

    // Two samples' coefficients at once: the first from lanes 0 and 1, the second from 2 and 3.
    void coefficientsForTwo (Floats f, Floats r, Floats laterF, Floats laterR, SectionCoefficients& first,
                             SectionCoefficients& second) const noexcept
    {
        splitIntoTwo (coefficientsInLanes<true> (joinLower (f, laterF), joinLower (r, laterR)), first, second);
    }

    // Lanes 0 and 1 of a tuning to the first sample's coefficients, lanes 2 and 3 to the second's.
    static void splitIntoTwo (const LowpassSection::Tuning<Floats>& c, SectionCoefficients& first, SectionCoefficients& second) noexcept
    {
        first = { c.b0, joinLower (c.b1, c.b0), joinLower (c.c1, c.c2) };
        second = { upperHalf (c.b0), joinUpper (c.b1, c.b0), joinUpper (c.c1, c.c2) };
    }

    // Four samples' coefficients for both channels at once, where both compute from the same
    // bits: each sample's from one lane, [first, second, third, fourth], spread to both channels.
    void coefficientsForFour (Floats f, Floats r, SectionCoefficients& first, SectionCoefficients& second,
                              SectionCoefficients& third, SectionCoefficients& fourth) const noexcept
    {
        spreadToBothChannels (coefficientsInLanes<true> (f, r), first, second, third, fourth);
    }

    // LowpassSection's tuning of two registers of four lanes, the two evaluations' operations
    // interleaved.
    CRVD_FORCE_INLINE void tuningsOfEight (Floats f, Floats r, Floats laterF, Floats laterR, LowpassSection::Tuning<Floats>& tuning,
                                      LowpassSection::Tuning<Floats>& laterTuning) const noexcept
    {
        const Floats rate = joinLower (sampleRate, sampleRate);
        Floats sn, cs, laterSn, laterCs;
        portable::lanes::sinCosOfEight (LowpassSection::angleOf (f, rate), LowpassSection::angleOf (laterF, rate), sn, cs,
                                        laterSn, laterCs);
        tuning = LowpassSection::tuningFor (sn, cs, r);
        laterTuning = LowpassSection::tuningFor (laterSn, laterCs, laterR);
    }

    // Eight samples' coefficients as coefficientsForFour gives them, from two registers of four,
    // into eight consecutive tunings.
    CRVD_FORCE_INLINE void coefficientsForEight (Floats f, Floats r, Floats laterF, Floats laterR, SectionCoefficients* eight) const noexcept
    {
        LowpassSection::Tuning<Floats> c, later;
        tuningsOfEight (f, r, laterF, laterR, c, later);
        spreadToBothChannels (c, eight[0], eight[1], eight[2], eight[3]);
        spreadToBothChannels (later, eight[4], eight[5], eight[6], eight[7]);
    }

    // Four samples' coefficients as coefficientsForTwo gives them, from two registers of two
    // samples each, into four consecutive tunings.
    CRVD_FORCE_INLINE void coefficientsForTwoPairs (Floats f, Floats r, Floats laterF, Floats laterR, SectionCoefficients* four) const noexcept
    {
        LowpassSection::Tuning<Floats> c, later;
        tuningsOfEight (f, r, laterF, laterR, c, later);
        splitIntoTwo (c, four[0], four[1]);
        splitIntoTwo (later, four[2], four[3]);
    }

    static void spreadToBothChannels (const LowpassSection::Tuning<Floats>& c, SectionCoefficients& first,
                                      SectionCoefficients& second, SectionCoefficients& third, SectionCoefficients& fourth) noexcept
    {
        // [b1, b0] and [c1, c2] of two samples each, then each sample's pair doubled for the lanes.
        const Floats b1b0Earlier = interleaveLower (c.b1, c.b0), b1b0Later = interleaveUpper (c.b1, c.b0);
        const Floats c1c2Earlier = interleaveLower (c.c1, c.c2), c1c2Later = interleaveUpper (c.c1, c.c2);
        const auto spread = [] (Floats b1b2, Floats c1c2) { return SectionCoefficients { upperHalf (b1b2), b1b2, c1c2 }; };
        first = spread (interleaveLower (b1b0Earlier, b1b0Earlier), interleaveLower (c1c2Earlier, c1c2Earlier));
        second = spread (interleaveUpper (b1b0Earlier, b1b0Earlier), interleaveUpper (c1c2Earlier, c1c2Earlier));
        third = spread (interleaveLower (b1b0Later, b1b0Later), interleaveLower (c1c2Later, c1c2Later));
        fourth = spread (interleaveUpper (b1b0Later, b1b0Later), interleaveUpper (c1c2Later, c1c2Later));
    }

    // 1 where lanes 0 and 1 hold the same bits, else 0.
    static int lanesAlike (Floats v) noexcept
    {
        return anyOfBothLanes (equal (asInts (v), asInts (broadcastLane1 (v)))) & 1;
    }

    // Lane 0 of each, as lanes 0 to 3.
    static Floats lane0OfEach (Floats a, Floats b, Floats c, Floats d) noexcept
    {
        return joinLower (interleaveLower (a, b), interleaveLower (c, d));
    }

    // What control() did to a sample's coefficients: kept them, recalled them from the sweep
    // cache, or left them to be computed after the control pass, from the cached cutoff or (swept)
    // from the envelope's octaves; or what a falling run did: computed them as it went.
    enum class Retuning { none, recalled, computed, deferred, swept };

    // The coefficients for a new cutoff and resonance are computed after the chunk's control
    // pass, two samples at a time (processChunk); until then the cached values say what they are.
    Retuning retune (Floats f, Floats r) noexcept
    {
        cachedCutoff = f;
        cachedResonance = r;
        return Retuning::deferred;
    }

    Floats clampCutoff (Floats f) const noexcept { return limitedCutoff (f, maxCutoff); }

    // A cutoff between the lowest and `limit`, lane by lane.
    static Floats limitedCutoff (Floats f, Floats limit) noexcept
    {
        return select (lessThan (f, splat (kMinCutoffHz)), splat (kMinCutoffHz), minimum (f, limit));
    }

    CRVD_FORCE_INLINE Retuning tuneTo (Floats f, Floats r) noexcept
    {
        if (anyOfBothLanes (bitOr (notEqual (f, cachedCutoff), notEqual (r, cachedResonance))))
            return retune (f, r);
        return Retuning::none;
    }

    // Both lanes' cutoffs and coefficients from the sweep cache, when both entries hold the key;
    // the coefficients go straight to the sample's tuning.
    CRVD_FORCE_INLINE bool recallSweep (Floats octaves, Ints place, float cutoff, float resonance, SectionCoefficients& into) noexcept
    {
        const int left = lane0 (place), right = lane1 (place);
        if (sweep == nullptr || left < 0 || right < 0)
            return false;
        const float* entryLeft = sweep->entryValues (left);
        const float* entryRight = sweep->entryValues (right);
        const Floats keyLeft = loadFour (entryLeft), keyRight = loadFour (entryRight);
        const Floats wanted = packed (0.0f, cutoff, resonance, 0.0f);
        const Floats wantedLeft = withLane0Of (wanted, octaves);
        const Floats wantedRight = withLane0Of (wanted, broadcastLane1 (octaves));
        const int matches = (laneBits (equal (keyLeft, wantedLeft)) & 7) + (laneBits (equal (keyRight, wantedRight)) & 7);
        if (matches != 14)
            return false;

        // [b0, b1, c1, c2] of each lane to the section's layout.
        const Floats left4 = loadFour (entryLeft + 4), right4 = loadFour (entryRight + 4);
        const Floats b0b1 = interleaveLower (left4, right4); // [b0 l, b0 r, b1 l, b1 r]
        into = { b0b1, swapHalves (b0b1), interleaveUpper (left4, right4) };
        const Floats fs = interleaveUpper (keyLeft, keyRight); // [resonance, resonance, f l, f r]
        cachedCutoff = upperHalf (fs);
        cachedResonance = splat (resonance);
        return true;
    }

    // Where an envelope moves the cutoff: both lanes' cutoffs raised by 2^octaves and their
    // coefficients, computed after the control pass, and with them the sweep cache's entries for
    // the lanes' places. (A lane whose entry already holds the key gets the entry's values so:
    // the cache only remembers what computing gives.) Until then the cached cutoff is unknown, a
    // NaN, which differs from every cutoff a later sample of the chunk may want.
    // The octaves and places go to the sample's records.
    CRVD_FORCE_INLINE Retuning tuneSweeping (Floats octaves, Ints place, float resonance, Floats& octavesOut, Ints& placeOut) noexcept
    {
        retune (splat (std::numeric_limits<float>::quiet_NaN()), splat (resonance));
        octavesOut = octaves;
        placeOut = place;
        return Retuning::swept;
    }

    // The cutoffs of a sweeping sample, as ChannelLocals::process computes them; or of two, one in
    // lanes 0 and 1 and the other in 2 and 3.
    Floats sweptCutoff (Floats octaves, float cutoff) const noexcept
    {
        const Floats unmodulated = splat (cutoff);
        return clampCutoff (select (equal (octaves, zeroFloats()), unmodulated, multiply (unmodulated, portable::lanes::exp2 (octaves))));
    }

    Floats sweptCutoffs (Floats octaves, float cutoff, float laterCutoff) const noexcept
    {
        return raisedCutoffs (octaves, packed (cutoff, cutoff, laterCutoff, laterCutoff), joinLower (maxCutoff, maxCutoff));
    }

    // Four lanes' cutoffs raised by 2^octaves and limited, each lane on its own.
    Floats raisedCutoffs (Floats octaves, Floats unmodulated, Floats limit) const noexcept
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
    CRVD_FORCE_INLINE void raisedCutoffsOfEight (Floats octaves, Floats unmodulated, Floats laterOctaves, Floats laterUnmodulated,
                               Floats limit, Floats& f, Floats& laterF) const noexcept
    {
        if constexpr (encoding == Encoding::sse2)
        {
            f = raisedCutoffs (octaves, unmodulated, limit);
            laterF = raisedCutoffs (laterOctaves, laterUnmodulated, limit);
        }
        else
        {
            Floats raised, laterRaised;
            portable::lanes::exp2OfEight (octaves, laterOctaves, raised, laterRaised);
            f = limitedRaise (octaves, unmodulated, raised, limit);
            laterF = limitedRaise (laterOctaves, laterUnmodulated, laterRaised, limit);
        }
    }

    // A cutoff raised by 2^octaves (left as it is for no octaves) and limited.
    static Floats limitedRaise (Floats octaves, Floats unmodulated, Floats raised, Floats limit) noexcept
    {
        return limitedCutoff (select (equal (octaves, zeroFloats()), unmodulated, multiply (unmodulated, raised)), limit);
    }

    // The sweep cache's entries for a sample's lanes, from its cutoffs and coefficients.
    void rememberSweep (Floats octaves, Ints place, float cutoff, float resonance, Floats f,
                        const SectionCoefficients& c) const noexcept
    {
        alignas (16) float octave[4], fs[4], b0[4], b1b2[4], c1c2[4];
        alignas (16) int places[4];
        storeFourAligned (places, place);
        storeFourAligned (octave, octaves);
        storeFourAligned (fs, f);
        storeFourAligned (b0, c.b0);
        storeFourAligned (b1b2, c.b1b2);
        storeFourAligned (c1c2, c.c1c2);
        for (int lane = 0; lane < 2; ++lane)
            if (places[lane] >= 0)
                sweep->entries[static_cast<std::size_t> (places[lane])]
                    = { octave[lane], cutoff, resonance, fs[lane], b0[lane], b1b2[lane], c1c2[lane], c1c2[lane + 2] };
    }

    // One recursion's sample as the stage takes it: the memories of the lanes whose output is not
    // finite cleared, and those lanes returned in `bad`.
    static Floats checkedStep (SectionState& s, Floats x, const SectionCoefficients& c, Floats& bad) noexcept
    {
        const Floats y = sectionOutput (s, x, c);
        advance (s, x, y);
        bad = nonFinite (y);
        clearLanes (s, bad);
        return y;
    }

    // A section yields 0 where it failed, the shelf its input.
    [[gnu::noinline]] Floats filterCheckingEachStage (Floats x, const SectionCoefficients& c) noexcept
    {
        Floats bad;
        const Floats y1 = checkedStep (section1, x, c, bad);
        const Floats x2 = clearWhere (bad, y1);
        const Floats y2 = checkedStep (section2, x2, c, bad);
        const Floats x3 = clearWhere (bad, y2);
        const Floats y = checkedStep (shelf, x3, shelfCoefficients, bad);
        return select (bad, x3, y);
    }

    // The envelope and the coefficients for one sample; recalled ones are written to `tuning`, and
    // a sweep's octaves and places in the sweep cache to `sweepOctaves` and `sweepPlace`.
    CRVD_FORCE_INLINE Retuning control (Floats x, int k, const SharedSamples& shared, Floats threshold,
                                   SectionCoefficients& tuning, Floats& sweepOctaves, Ints& sweepPlace) noexcept
    {
        bool stepped = false;
        if (! anyFollowerRunning)
        {
            // Both idle: only the quiet count moves, unless a lane triggers.
            const Ints quiet = asInts (lessThan (absolute (x), threshold));
            const Ints shortOfHold = greaterThan (follower.holdSamples, follower.quietCount);
            if (anyOfBothLanes (bitOr (quiet, shortOfHold)) == 3) [[likely]]
            {
                follower.quietCount = countQuiet (follower.quietCount, quiet, shortOfHold);
                stepped = true;
            }
        }
        if (stepped)
        {
            // With the envelope idle and steady controls the coefficients stay as tuned.
            if (! (tunedAtRest && shared.cutoffAndResonanceSteady))
            {
                const Retuning retuning = tuneTo (clampCutoff (splat (shared.cutoff[k])), splat (shared.resonance[k]));
                tunedAtRest = shared.cutoffAndResonanceSteady;
                return retuning;
            }
            return Retuning::none;
        }
        else
        {
            Ints place = splatInts (-1);
            Floats envelope;
            if (steadyFollowerSamples > 0)
            {
                --steadyFollowerSamples;
                envelope = stepSteadyFollowers (follower, sweep, place);
            }
            else
            {
                envelope = stepRunningFollowers (follower, x, threshold, sweep, place);
                anyFollowerRunning = anyOfBothLanes (equal (equal (follower.stage, zeroInts()), zeroInts())) != 0;
                steadyFollowerSamples = samplesBothRunOn (follower);
            }
            const Floats octaves = multiply (multiply (splat (kEnvelopeOctaves), envelope), splat (shared.depth[k]));
            tunedAtRest = false;
            if (anyOfBothLanes (notEqual (octaves, zeroFloats())))
            {
                // The cache is looked up and filled with steady controls only: the keys of
                // moving controls will not come again.
                if (shared.cutoffAndResonanceSteady && recallSweep (octaves, place, shared.cutoff[k], shared.resonance[k], tuning))
                    return Retuning::recalled;
                if (! shared.cutoffAndResonanceSteady)
                    place = splatInts (-1);
                return tuneSweeping (octaves, place, shared.resonance[k], sweepOctaves, sweepPlace);
            }
            return tuneTo (clampCutoff (splat (shared.cutoff[k])), splat (shared.resonance[k]));
        }
    }

    // Make-up and output gain, and the meter's peak.
    static CRVD_FORCE_INLINE Floats scaleAndMeasure (Floats y, Floats gain, Floats& peak) noexcept
    {
        y = multiply (y, splat (kMakeUpGain));
        y = multiply (y, gain);
        peak = maximum (absolute (y), peak);
        return y;
    }

    static Floats saturateEachLane (Floats y) noexcept
    {
        alignas (16) float v[4];
        storeFourAligned (v, y);
        for (auto& x : v)
            x = RailSaturator::saturate (x);
        return loadFourAligned (v);
    }

    // Saturation, 12-bit requantisation and noise, in all four lanes: two samples of both
    // channels at once, as [left, right, next left, next right].
    template <bool saturationOn, bool bit12On, bool noiseOn>
    static CRVD_FORCE_INLINE Floats loFi (Floats y, Floats noise) noexcept
    {
        if constexpr (saturationOn)
        {
            const Floats u = multiply (splat (RailSaturator::kInputScale), y);
            // Not (-knee <= u <= knee): beyond a knee, or not finite.
            const Floats linear = bitAnd (greaterOrEqual (u, splat (RailSaturator::kNegativeKnee)),
                                          lessOrEqual (u, splat (RailSaturator::kPositiveKnee)));
            if (laneBits (linear) != 15) [[unlikely]]
                y = saturateEachLane (y);
            else
                y = multiply (u, splat (RailSaturator::kOutputScale));
        }
        if constexpr (bit12On)
            y = twelveBitLevel (toFloats (truncated (twelveBitPosition (y))));
        if constexpr (noiseOn)
            y = addNoise (y, noise);
        return y;
    }

    template <bool saturationOn, bool bit12On, bool noiseOn, typename Output>
    static CRVD_FORCE_INLINE void runLoFi (const float* ys, const float* noise, int length, Output& output) noexcept
    {
        for (int k = 0; k < length; k += 2)
            output (k, std::min (2, length - k),
                    loFi<saturationOn, bit12On, noiseOn> (loadFourAligned (ys + 2 * k), loadFourAligned (noise + 2 * k)));
    }

    // The recursions over samples [from, to), each with tuningOf (k).
    template <typename Tuning>
    CRVD_FORCE_INLINE void runFilters (int from, int to, const Floats* xs, float* ys, Tuning tuningOf, Floats gain,
                                  Floats& peak) noexcept
    {
        for (int k = from; k < to;)
        {
            // The memories as locals for the run: members would be kept in memory for the sake
            // of the out-of-line slow path, which the run leaves to call.
            SectionState first = section1, second = section2, third = shelf;
            const SectionCoefficients shelfTuning = shelfCoefficients;
            for (; k < to; ++k)
            {
                const Floats x = xs[k];
                const SectionCoefficients& c = tuningOf (k);
                const Floats y1 = sectionOutput (first, x, c);
                const Floats y2 = sectionOutput (second, y1, c);
                Floats y = sectionOutput (third, y2, shelfTuning);
                // A non-finite value anywhere in the three recursions reaches the shelf's output
                // (every coefficient that carries it forward is non-zero), so one test finds it.
                if (anyOfBothLanes (nonFinite (y))) [[unlikely]]
                    break;
                advance (first, x, y1);
                advance (second, y1, y2);
                advance (third, y2, y);
                storeLowerTwo (ys + 2 * k, scaleAndMeasure (y, gain, peak));
            }
            section1 = first;
            section2 = second;
            shelf = third;
            if (k < to)
            {
                // That sample again, stage by stage, as LowpassSection and LowShelf take it.
                storeLowerTwo (ys + 2 * k, scaleAndMeasure (filterCheckingEachStage (xs[k], tuningOf (k)), gain, peak));
                ++k;
            }
        }
    }

    // A chunk in three passes: envelope and coefficients, the recursions, then the lo-fi stages.
    // Each pass runs through the chunk on its own, so that consecutive samples overlap in the
    // processor instead of waiting for one long chain per sample.
    // input (k) gives sample k in lanes 0 and 1, inputPair (k) samples k and k + 1 in all four.
    template <typename Input, typename InputPair, typename Output>
    CRVD_FORCE_INLINE float processChunk (Input input, InputPair inputPair, Output output, int length, const SharedSamples& shared,
                                     const ChannelSettings& settings) noexcept
    {
        Floats xs[SharedSamples::kLength];
        alignas (16) float ys[2 * SharedSamples::kLength + 2]; // [left, right] per sample
        SectionCoefficients tuning[SharedSamples::kLength];

        // Samples before `firstRetuned` all take the coefficients the chunk starts with; only
        // from there on is each sample's tuning written down: what control() did to it, and for
        // the retunings it deferred, the cutoffs (and places in the sweep) to compute them from.
        const SectionCoefficients initial = coefficients;
        int firstRetuned = length;
        Retuning retunings[SharedSamples::kLength];
        Floats cutoffs[SharedSamples::kLength], octaves[SharedSamples::kLength];
        Ints places[SharedSamples::kLength];
        int retunedCount = 0; // samples from firstRetuned on that do not keep the one before's tuning
        int lastDeferred = -1;

        // The deferred samples by what they are computed from. Where both lanes would compute
        // from the same bits (the envelopes in step or both at rest, one sample rate), one lane's
        // result serves both channels and four samples take one evaluation: the sweeping samples
        // with alike octaves, and the others with alike cutoffs. The rest go two at a time, the
        // sweeping ones among them to their cutoffs first. The lists of alike samples have room
        // to repeat their last sample up to a whole four.
        const int ratesAlike = lanesAlike (sampleRate);
        int alikeSweeps[SharedSamples::kLength + 3], alikeCutoffs[SharedSamples::kLength + 3];
        int unlikeSweeps[SharedSamples::kLength], unlikeCutoffs[SharedSamples::kLength];
        int alikeSweepCount = 0, alikeCutoffCount = 0, unlikeSweepCount = 0, unlikeCutoffCount = 0;

        const Floats threshold = splat (settings.thresholdLevel);
        const bool sweepCacheOn = sweep != nullptr;
        // Samples `at` and `at + 1` from the input, their coefficients computed in the control
        // pass; the pair returned.
        const auto takeComputedPair = [&] (int at)
        {
            const Floats x = inputPair (at);
            xs[at] = x;
            xs[at + 1] = upperHalf (x);
            retunings[at] = retunings[at + 1] = Retuning::computed;
            return x;
        };
        for (int k = 0; k < length;)
        {
            if (! anyFollowerRunning && tunedAtRest && shared.cutoffAndResonanceSteady)
            {
                // Idle envelopes and steady controls: only the quiet counts move until a lane
                // triggers; kept in a local for the run.
                Ints quietCount = follower.quietCount;
                const Ints holdSamples = follower.holdSamples;
                const bool writeTuning = firstRetuned < length;

                // Two samples at a time while both counts are at least two short of the hold
                // length: neither sample can trigger, and each count is one more or zero.
                const Ints holdLess1 = subtract (holdSamples, splatInts (1));
                for (; k + 1 < length && anyOfBothLanes (greaterThan (holdLess1, quietCount)) == 3; k += 2)
                {
                    const Floats x = inputPair (k);
                    quietCount = countQuietOverTwo (quietCount, x, threshold);
                    xs[k] = x;
                    xs[k + 1] = upperHalf (x);
                    if (writeTuning)
                        retunings[k] = retunings[k + 1] = Retuning::none;
                }

                for (; k < length; ++k)
                {
                    const Floats x = input (k);
                    const Ints quiet = asInts (lessThan (absolute (x), threshold));
                    const Ints shortOfHold = greaterThan (holdSamples, quietCount);
                    if (anyOfBothLanes (bitOr (quiet, shortOfHold)) != 3)
                        break;
                    quietCount = countQuiet (quietCount, quiet, shortOfHold);
                    xs[k] = x;
                    if (writeTuning)
                        retunings[k] = Retuning::none;
                }
                follower.quietCount = quietCount;
                if (k == length)
                    break;
            }
            if (! anyFollowerRunning && ! shared.cutoffAndResonanceSteady && ratesAlike != 0)
            {
                // Idle envelopes and moving controls: every sample retunes to its own cutoff and
                // resonance, the same in both lanes, so four samples share one evaluation, made
                // here at once, while both counts are at least four short of the hold length
                // (none of the four can trigger). A sample whose controls equal the one before's
                // computes the same coefficients again.
                Ints quietCount = follower.quietCount;
                const Ints holdLess3 = subtract (follower.holdSamples, splatInts (3));
                const Floats limit = splat (lane0 (maxCutoff));
                const int from = k;
                Floats cutoff = zeroFloats();
                for (; k + 4 <= length && anyOfBothLanes (greaterThan (holdLess3, quietCount)) == 3; k += 4)
                {
                    quietCount = countQuietOverTwo (quietCount, takeComputedPair (k), threshold);
                    quietCount = countQuietOverTwo (quietCount, takeComputedPair (k + 2), threshold);
                    cutoff = limitedCutoff (loadFour (shared.cutoff + k), limit);
                    coefficientsForFour (cutoff, loadFour (shared.resonance + k), tuning[k], tuning[k + 1], tuning[k + 2],
                                         tuning[k + 3]);
                }
                if (k > from)
                {
                    cachedCutoff = splat (laneOf (cutoff, 3));
                    cachedResonance = splat (shared.resonance[k - 1]);
                    follower.quietCount = quietCount;
                    tunedAtRest = false;
                    if (firstRetuned == length)
                        firstRetuned = from;
                    retunedCount += k - from;
                    if (k == length)
                        break;
                }
            }
            if (sweepCacheOn && steadyFollowerSamples > 0
                && anyOfBothLanes (equal (follower.stage, splatInts (EnvelopeFollower::Falling))) == 3)
            {
                // Both envelopes falling with no stage ending: control() for a run of samples at
                // once, each taking the next levels of the sweep cache's table, up to a sample
                // whose octaves are zero in both lanes (control() retunes that one).
                const int run = std::min (steadyFollowerSamples, length - k);
                const float* left = sweep->fallLevels.data() + lane0 (follower.counter);
                const float* right = sweep->fallLevels.data() + lane1 (follower.counter);
                const Ints firstPlace = add (follower.counter, splatInts (sweep->fallingPlace (0)));
                const Floats scale = splat (kEnvelopeOctaves);
                Floats level = follower.level;
                // With moving controls, which the cache does not serve, the last sample's retuning
                // alone is left in the cached cutoff and resonance.
                const auto fallingRun = [&] (auto steadyControls) __attribute__ ((always_inline)) -> int
                {
                    constexpr bool steady = decltype (steadyControls)::value;
                    int j = 0;
                    if constexpr (! steady)
                    {
                        // Samples whose octaves are all non-zero have their coefficients computed
                        // here at once, as the lists after the pass would: four samples to one
                        // evaluation where both envelopes are at the same count (one sample rate),
                        // both lanes then taking the same levels; two samples to one elsewhere.
                        // Two evaluations go side by side where they can.
                        const auto octavesOfFour = [&] (const float* levels, int from)
                        { return multiply (multiply (scale, loadFour (levels + (from - k))), loadFour (shared.depth + from)); };
                        const auto allRaised = [] (Floats o) { return laneBits (notEqual (o, zeroFloats())) == 15; };
                        // The inputs and records of `count` samples from `from`; the last one's
                        // cutoffs are `lastCutoffs`.
                        const auto takeInputs = [&] (int from, int count, Floats lastCutoffs)
                        {
                            for (int at = from; at < from + count; at += 2)
                                takeComputedPair (at);
                            cutoffs[from + count - 1] = lastCutoffs;
                            lastDeferred = from + count - 1;
                            level = pair (left[from + count - 1 - k], right[from + count - 1 - k]);
                        };
                        if (ratesAlike != 0 && left == right)
                        {
                            const Floats limit = splat (lane0 (maxCutoff));
                            for (; j + 8 <= run; j += 8)
                            {
                                const int at = k + j;
                                const Floats o = octavesOfFour (left, at), laterO = octavesOfFour (left, at + 4);
                                if (! (allRaised (o) && allRaised (laterO)))
                                    break;
                                Floats f, laterF;
                                raisedCutoffsOfEight (o, loadFour (shared.cutoff + at), laterO, loadFour (shared.cutoff + at + 4), limit,
                                                      f, laterF);
                                coefficientsForEight (f, loadFour (shared.resonance + at), laterF, loadFour (shared.resonance + at + 4),
                                                      tuning + at);
                                takeInputs (at, 8, splat (laneOf (laterF, 3)));
                            }
                            for (; j + 4 <= run; j += 4)
                            {
                                const int at = k + j;
                                const Floats o = octavesOfFour (left, at);
                                if (! allRaised (o))
                                    break;
                                const Floats f = raisedCutoffs (o, loadFour (shared.cutoff + at), limit);
                                coefficientsForFour (f, loadFour (shared.resonance + at), tuning[at], tuning[at + 1],
                                                     tuning[at + 2], tuning[at + 3]);
                                takeInputs (at, 4, splat (laneOf (f, 3)));
                            }
                        }
                        else
                        {
                            // Four samples as two registers of two, [left, right, next left, next right].
                            const Floats limit = joinLower (maxCutoff, maxCutoff);
                            for (; j + 4 <= run; j += 4)
                            {
                                const int at = k + j;
                                const Floats oLeft = octavesOfFour (left, at), oRight = octavesOfFour (right, at);
                                if (! (allRaised (oLeft) && allRaised (oRight)))
                                    break;
                                const Floats c = loadFour (shared.cutoff + at), r = loadFour (shared.resonance + at);
                                Floats f, laterF;
                                raisedCutoffsOfEight (interleaveLower (oLeft, oRight), interleaveLower (c, c), interleaveUpper (oLeft, oRight),
                                                      interleaveUpper (c, c), limit, f, laterF);
                                coefficientsForTwoPairs (f, interleaveLower (r, r), laterF, interleaveUpper (r, r), tuning + at);
                                takeInputs (at, 4, upperHalf (laterF));
                            }
                        }
                    }
                    for (; j < run; ++j)
                    {
                        const int at = k + j;
                        const Floats next = pair (left[j], right[j]);
                        const Floats o = multiply (multiply (scale, next), splat (shared.depth[at]));
                        if (anyOfBothLanes (notEqual (o, zeroFloats())) == 0)
                            break;
                        level = next;
                        xs[at] = input (at);
                        const Ints place = add (firstPlace, splatInts (j));
                        if constexpr (steady)
                        {
                            if (recallSweep (o, place, shared.cutoff[at], shared.resonance[at], tuning[at]))
                            {
                                retunings[at] = Retuning::recalled;
                                continue;
                            }
                            cachedCutoff = splat (std::numeric_limits<float>::quiet_NaN());
                            cachedResonance = splat (shared.resonance[at]);
                        }
                        octaves[at] = o;
                        places[at] = place;
                        retunings[at] = Retuning::swept;
                        lastDeferred = at;
                        const int alike = ratesAlike & lanesAlike (o);
                        alikeSweeps[alikeSweepCount] = unlikeSweeps[unlikeSweepCount] = unlikeCutoffs[unlikeCutoffCount] = at;
                        alikeSweepCount += alike;
                        unlikeSweepCount += 1 - alike;
                        unlikeCutoffCount += 1 - alike;
                    }
                    if (! steady && j > 0)
                    {
                        cachedCutoff = splat (std::numeric_limits<float>::quiet_NaN());
                        cachedResonance = splat (shared.resonance[k + j - 1]);
                    }
                    return j;
                };
                const int j = shared.cutoffAndResonanceSteady ? fallingRun (std::true_type {}) : fallingRun (std::false_type {});
                if (j > 0)
                {
                    // The followers' steps of the run.
                    if (firstRetuned == length)
                        firstRetuned = k;
                    follower.level = level;
                    follower.counter = add (follower.counter, splatInts (j));
                    steadyFollowerSamples -= j;
                    tunedAtRest = false;
                    retunedCount += j;
                    k += j;
                    continue;
                }
            }
            xs[k] = input (k);
            const Retuning retuning = control (xs[k], k, shared, threshold, tuning[k], octaves[k], places[k]);
            if (firstRetuned == length && retuning != Retuning::none)
                firstRetuned = k;
            if (k >= firstRetuned)
            {
                retunings[k] = retuning;
                retunedCount += retuning != Retuning::none ? 1 : 0;
                // Each sample written to both of its lists, the count of the right one moved on.
                if (retuning == Retuning::deferred)
                {
                    cutoffs[k] = cachedCutoff;
                    const int alike = ratesAlike & lanesAlike (cachedCutoff);
                    alikeCutoffs[alikeCutoffCount] = unlikeCutoffs[unlikeCutoffCount] = k;
                    alikeCutoffCount += alike;
                    unlikeCutoffCount += 1 - alike;
                    lastDeferred = k;
                }
                else if (retuning == Retuning::swept)
                {
                    const int alike = ratesAlike & lanesAlike (octaves[k]);
                    alikeSweeps[alikeSweepCount] = unlikeSweeps[unlikeSweepCount] = unlikeCutoffs[unlikeCutoffCount] = k;
                    alikeSweepCount += alike;
                    unlikeSweepCount += 1 - alike;
                    unlikeCutoffCount += 1 - alike;
                    lastDeferred = k;
                }
            }
            ++k;
        }

        if (firstRetuned < length)
        {
            // No sample's wait on its exponential, sine and divisions holds up the next one's.
            int w = 0;
            for (; w + 1 < unlikeSweepCount; w += 2)
            {
                const int a = unlikeSweeps[w], b = unlikeSweeps[w + 1];
                const Floats both = sweptCutoffs (joinLower (octaves[a], octaves[b]), shared.cutoff[a], shared.cutoff[b]);
                cutoffs[a] = both;
                cutoffs[b] = upperHalf (both);
            }
            if (w < unlikeSweepCount)
                cutoffs[unlikeSweeps[w]] = sweptCutoff (octaves[unlikeSweeps[w]], shared.cutoff[unlikeSweeps[w]]);
            const auto fillUpFour = [] (int* list, int count)
            {
                for (int i = count; i < count + 3 && count > 0; ++i)
                    list[i] = list[count - 1];
            };
            fillUpFour (alikeSweeps, alikeSweepCount);
            for (w = 0; w < alikeSweepCount; w += 4)
            {
                const int* g = alikeSweeps + w;
                const Floats f = raisedCutoffs (lane0OfEach (octaves[g[0]], octaves[g[1]], octaves[g[2]], octaves[g[3]]),
                                                packed (shared.cutoff[g[0]], shared.cutoff[g[1]], shared.cutoff[g[2]], shared.cutoff[g[3]]),
                                                splat (lane0 (maxCutoff)));
                const Floats earlier = interleaveLower (f, f), later = interleaveUpper (f, f);
                cutoffs[g[0]] = earlier;
                cutoffs[g[1]] = upperHalf (earlier);
                cutoffs[g[2]] = later;
                cutoffs[g[3]] = upperHalf (later);
                coefficientsForFour (f, packed (shared.resonance[g[0]], shared.resonance[g[1]], shared.resonance[g[2]], shared.resonance[g[3]]),
                                     tuning[g[0]], tuning[g[1]], tuning[g[2]], tuning[g[3]]);
            }
            if (lastDeferred >= 0 && anyOfBothLanes (isNaN (cachedCutoff)))
                cachedCutoff = cutoffs[lastDeferred];

            int d = 0;
            for (; d + 1 < unlikeCutoffCount; d += 2)
            {
                const int a = unlikeCutoffs[d], b = unlikeCutoffs[d + 1];
                coefficientsForTwo (cutoffs[a], splat (shared.resonance[a]), cutoffs[b], splat (shared.resonance[b]),
                                    tuning[a], tuning[b]);
            }
            if (d < unlikeCutoffCount)
                tuning[unlikeCutoffs[d]] = coefficientsFor (cutoffs[unlikeCutoffs[d]], splat (shared.resonance[unlikeCutoffs[d]]));
            fillUpFour (alikeCutoffs, alikeCutoffCount);
            for (d = 0; d < alikeCutoffCount; d += 4)
            {
                const int* g = alikeCutoffs + d;
                coefficientsForFour (lane0OfEach (cutoffs[g[0]], cutoffs[g[1]], cutoffs[g[2]], cutoffs[g[3]]),
                                     packed (shared.resonance[g[0]], shared.resonance[g[1]], shared.resonance[g[2]], shared.resonance[g[3]]),
                                     tuning[g[0]], tuning[g[1]], tuning[g[2]], tuning[g[3]]);
            }
            if (sweep != nullptr && shared.cutoffAndResonanceSteady)
            {
                const auto remember = [&] (const int* list, int count)
                {
                    for (int i = 0; i < count; ++i)
                    {
                        const int k = list[i];
                        if (anyOfBothLanes (greaterThan (places[k], splatInts (-1))))
                            rememberSweep (octaves[k], places[k], shared.cutoff[k], shared.resonance[k], cutoffs[k], tuning[k]);
                    }
                };
                remember (alikeSweeps, alikeSweepCount);
                remember (unlikeSweeps, unlikeSweepCount);
            }
            if (retunedCount < length - firstRetuned)
                for (int k = firstRetuned + 1; k < length; ++k)
                    if (retunings[k] == Retuning::none)
                        tuning[k] = tuning[k - 1];
            coefficients = tuning[length - 1];
        }

        const Floats gain = splat (settings.gain);
        Floats peak = zeroFloats();
        runFilters (0, firstRetuned, xs, ys, [&initial] (int) -> const SectionCoefficients& { return initial; }, gain, peak);
        runFilters (firstRetuned, length, xs, ys, [&tuning] (int k) -> const SectionCoefficients& { return tuning[k]; },
                    gain, peak);

        ys[2 * length] = ys[2 * length + 1] = 0.0f; // the pair after an odd last sample
        // One loop per switch setting, so that none tests a switch per sample.
        const int switches = (settings.saturationOn ? 4 : 0) + (settings.bit12On ? 2 : 0) + (settings.noiseOn ? 1 : 0);
        switch (switches)
        {
            case 0: runLoFi<false, false, false> (ys, shared.noise, length, output); break;
            case 1: runLoFi<false, false, true> (ys, shared.noise, length, output); break;
            case 2: runLoFi<false, true, false> (ys, shared.noise, length, output); break;
            case 3: runLoFi<false, true, true> (ys, shared.noise, length, output); break;
            case 4: runLoFi<true, false, false> (ys, shared.noise, length, output); break;
            case 5: runLoFi<true, false, true> (ys, shared.noise, length, output); break;
            case 6: runLoFi<true, true, false> (ys, shared.noise, length, output); break;
            default: runLoFi<true, true, true> (ys, shared.noise, length, output); break;
        }

        return std::max (lane0 (peak), lane1 (peak));
    }
};

// Two channels through a chunk, lane 0 the left and lane 1 the right.
template <Encoding encoding>
CRVD_FORCE_INLINE float stereoChunk (ChannelState& leftState, ChannelState& rightState, float* left, float* right, int length,
                                const SharedSamples& shared, const ChannelSettings& settings) noexcept
{
    LanePair<encoding> lanes (leftState, rightState);
    lanes.useSweepCache (shared.sweep, leftState, rightState);
    const float peak = lanes.processChunk ([left, right] (int k) { return pair (left[k], right[k]); },
                                           [left, right] (int k) { return interleaveLower (loadTwo (left + k), loadTwo (right + k)); },
                                           [left, right] (int k, int count, Floats y)
                                           {
                                               // [left, right, next left, next right] to [left, next left, right, next right]
                                               const Floats byChannel = swapMiddle (y);
                                               if (count == 2)
                                               {
                                                   storeLowerTwo (left + k, byChannel);
                                                   storeUpperTwo (right + k, byChannel);
                                               }
                                               else
                                               {
                                                   storeLane0 (left + k, byChannel);
                                                   storeLane0 (right + k, upperHalf (byChannel));
                                               }
                                           },
                                           length, shared, settings);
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
    const float peak = lanes.processChunk ([samples] (int k) { return splat (samples[k]); },
                                           [samples] (int k)
                                           {
                                               const Floats two = loadTwo (samples + k);
                                               return interleaveLower (two, two);
                                           },
                                           [samples] (int k, int count, Floats y)
                                           {
                                               storeLane0 (samples + k, y);
                                               if (count == 2)
                                                   storeLane0 (samples + k + 1, upperHalf (y));
                                           },
                                           length, shared, settings);
    lanes.storeInto (state, false, settings.thresholdLevel);
    return peak;
}

// The chunk functions compiled twice: for SSE2, which every x86-64 processor has, and with the
// AVX encoding of the same instructions (three operands, fewer register copies, and the four-lane
// math in whole 256-bit registers), taken where the processor and system support it. Both perform
// the same float operations, so the output is the same bits either way.
  #define CRVD_LANE_CHUNK_VARIANT(name, encoding, attributes)                                                          \
      attributes float name (ChannelState& leftState, ChannelState& rightState, float* left, float* right, int length, \
                             const SharedSamples& shared, const ChannelSettings& settings) noexcept                     \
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
