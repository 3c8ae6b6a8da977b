#pragma once

#include "ChannelChain.h"
#include "LaneEncoding.h"
#include "PortableMathLanes.h"

#include <limits>

#if defined(__SSE2__) || defined(_M_X64)
  #define CRVD_HAS_LANE_CHAIN 1
  #include <emmintrin.h>
#else
  #define CRVD_HAS_LANE_CHAIN 0
#endif

#if CRVD_HAS_LANE_CHAIN
// Two channels side by side in SSE registers, lane 0 and lane 1 (lanes 2 and 3 idle along). Every
// lane performs, operation for operation, the float arithmetic of ChannelLocals::process, so each
// channel's output is bit for bit the one it gets alone. The sine, cosine and 2^x are
// PortableMath.h's, in their two-lane form, whose lanes give the scalar form's bits.
namespace crvd::chain::lanes
{
using Floats = __m128;
using Ints = __m128i;

inline Floats pair (float a, float b) noexcept { return _mm_unpacklo_ps (_mm_set_ss (a), _mm_set_ss (b)); }
inline Floats splat (float a) noexcept { return _mm_set1_ps (a); }
inline float lane0 (Floats v) noexcept { return _mm_cvtss_f32 (v); }
inline float lane1 (Floats v) noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1))); }
inline int lane0 (Ints v) noexcept { return _mm_cvtsi128_si32 (v); }
inline int lane1 (Ints v) noexcept { return _mm_cvtsi128_si32 (_mm_srli_si128 (v, 4)); }
inline Floats asFloats (Ints v) noexcept { return _mm_castsi128_ps (v); }
inline Ints asInts (Floats v) noexcept { return _mm_castps_si128 (v); }

// Lanes 0 and 1 of a comparison result, as bits 0 and 1.
inline int anyOfBothLanes (Floats mask) noexcept { return _mm_movemask_ps (mask) & 3; }
inline int anyOfBothLanes (Ints mask) noexcept { return anyOfBothLanes (asFloats (mask)); }

// mask ? a : b, lane by lane.
inline Floats select (Floats mask, Floats a, Floats b) noexcept { return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b)); }
inline Ints select (Ints mask, Ints a, Ints b) noexcept { return _mm_or_si128 (_mm_and_si128 (mask, a), _mm_andnot_si128 (mask, b)); }

inline Floats absolute (Floats v) noexcept { return _mm_and_ps (v, asFloats (_mm_set1_epi32 (0x7fffffff))); }

// All exponent bits set: infinity or NaN.
inline Floats nonFinite (Floats v) noexcept
{
    const Ints exponent = _mm_set1_epi32 (0x7f800000);
    return asFloats (_mm_cmpeq_epi32 (_mm_and_si128 (asInts (v), exponent), exponent));
}

// A recursion's memories packed two to a register: x = [x1 left, x1 right, x2 left, x2 right],
// y likewise, so that the three recursions of both channels fit the register file.
struct SectionState
{
    Floats x, y;
};

inline Floats packed (float leftNewer, float rightNewer, float leftOlder, float rightOlder) noexcept
{
    return _mm_setr_ps (leftNewer, rightNewer, leftOlder, rightOlder);
}

inline Floats upperHalf (Floats v) noexcept { return _mm_movehl_ps (v, v); }

// The low-pass sections' shared coefficients: b0, then [b1, b2] and [c1, c2] matching the memories
// (b2 is always b0).
struct SectionCoefficients
{
    Floats b0, b1b2, c1c2;
};

// One section's output per lane, memories not yet moved on: LowpassSection::process before its
// checks, its products summed in the same order.
forcedinline Floats sectionOutput (const SectionState& s, Floats x, const SectionCoefficients& c) noexcept
{
    const Floats p = _mm_mul_ps (c.b1b2, s.x);
    const Floats q = _mm_mul_ps (c.c1c2, s.y);
    Floats y = _mm_mul_ps (c.b0, x);
    y = _mm_add_ps (y, p);
    y = _mm_add_ps (y, upperHalf (p));
    y = _mm_add_ps (y, q);
    return _mm_add_ps (y, upperHalf (q));
}

struct ShelfCoefficients
{
    Floats b0, b1b2, a1a2;
};

forcedinline Floats shelfOutput (const SectionState& s, Floats x, const ShelfCoefficients& c) noexcept
{
    const Floats p = _mm_mul_ps (c.b1b2, s.x);
    const Floats q = _mm_mul_ps (c.a1a2, s.y);
    Floats y = _mm_mul_ps (c.b0, x);
    y = _mm_add_ps (y, p);
    y = _mm_add_ps (y, upperHalf (p));
    y = _mm_sub_ps (y, q);
    return _mm_sub_ps (y, upperHalf (q));
}

forcedinline void advance (SectionState& s, Floats x, Floats y) noexcept
{
    s.x = _mm_movelh_ps (x, s.x);
    s.y = _mm_movelh_ps (y, s.y);
}

// Clears the memories of the lanes in `bad`.
inline void clearLanes (SectionState& s, Floats bad) noexcept
{
    const Floats both = _mm_movelh_ps (bad, bad);
    s.x = _mm_andnot_ps (both, s.x);
    s.y = _mm_andnot_ps (both, s.y);
}

// EnvelopeFollower in lanes: stage, counter and quiet count as integers.
struct FollowerState
{
    Ints stage, counter, quietCount;
    Floats level;
    Ints riseSamples, fallSamples, holdSamples;
};

// The quiet count after a sample: one more, up to the hold length, or zero after a loud sample.
inline Ints countQuiet (Ints count, Ints quiet, Ints shortOfHold) noexcept
{
    return _mm_and_si128 (_mm_sub_epi32 (count, shortOfHold), quiet);
}

// A follower step for lanes of which at least one runs or starts; EnvelopeFollower::process per lane.
// With a sweep cache, the falling levels come from its table and `place` receives each lane's
// place in the sweep (-1 where the envelope is zero).
forcedinline Floats stepRunningFollowers (FollowerState& f, Floats x, Floats threshold,
                                                      const SweepCache* sweep, Ints& place) noexcept
{
    const Ints zero = _mm_setzero_si128();
    const Ints one = _mm_set1_epi32 (1);

    const Ints idle = _mm_cmpeq_epi32 (f.stage, zero);
    const Ints quiet = asInts (_mm_cmplt_ps (absolute (x), threshold));
    const Ints shortOfHold = _mm_cmpgt_epi32 (f.holdSamples, f.quietCount);
    const Ints trigger = _mm_andnot_si128 (_mm_or_si128 (quiet, shortOfHold), idle);
    f.quietCount = select (idle, countQuiet (f.quietCount, quiet, shortOfHold), f.quietCount);

    f.stage = select (trigger, one, f.stage);
    f.counter = select (trigger, zero, f.counter);
    f.level = _mm_andnot_ps (asFloats (trigger), f.level);

    const Ints rising = _mm_cmpeq_epi32 (f.stage, one);
    const Ints falling = _mm_cmpeq_epi32 (f.stage, _mm_set1_epi32 (2));
    const Ints running = _mm_or_si128 (rising, falling);
    const Ints riseDone = _mm_and_si128 (rising, _mm_cmpgt_epi32 (f.counter, _mm_sub_epi32 (f.riseSamples, one)));
    Floats riseLevel = splat (1.0f);
    if (anyOfBothLanes (_mm_andnot_si128 (riseDone, rising)))
        riseLevel = select (asFloats (riseDone), riseLevel, _mm_div_ps (_mm_cvtepi32_ps (f.counter), _mm_cvtepi32_ps (f.riseSamples)));

    const Ints fallDone = _mm_and_si128 (falling, _mm_cmpgt_epi32 (f.counter, _mm_sub_epi32 (f.fallSamples, one)));
    Floats fallLevel = _mm_setzero_ps();
    const Ints fallRuns = _mm_andnot_si128 (fallDone, falling);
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
        const Ints risingPlace = select (riseDone, _mm_set1_epi32 (sweep->topPlace()), f.counter);
        const Ints fallingPlace = _mm_add_epi32 (f.counter, _mm_set1_epi32 (sweep->fallingPlace (0)));
        place = select (rising, risingPlace, select (fallRuns, fallingPlace, _mm_set1_epi32 (-1)));
    }

    f.level = select (asFloats (rising), riseLevel, select (asFloats (falling), fallLevel, f.level));
    f.stage = select (riseDone, _mm_set1_epi32 (2), select (fallDone, zero, f.stage));
    f.counter = select (riseDone, zero, f.counter);
    f.counter = _mm_add_epi32 (f.counter, _mm_and_si128 (running, one));
    return _mm_and_ps (asFloats (running), f.level);
}

// q / 4095 x 2 - 1, the same operations as the scalar path's table, for the codes in the lanes.
inline Floats levelOf12BitCode (Ints code) noexcept
{
    return _mm_sub_ps (_mm_mul_ps (_mm_div_ps (_mm_cvtepi32_ps (code), splat (4095.0f)), splat (2.0f)), splat (1.0f));
}

// Both channels through a chunk: ChannelLocals::process per lane.
struct LanePair
{
    SectionState section1, section2, shelf;
    SectionCoefficients coefficients;
    ShelfCoefficients shelfCoefficients;
    FollowerState follower;
    Floats cachedCutoff, cachedResonance, sampleRate, maxCutoff;
    bool anyFollowerRunning;
    SweepCache* sweep = nullptr; // used when its timing is the followers'
    bool tunedAtRest = false; // tuned to the unmodulated cutoff and resonance of a steady chunk
    Floats deferredOctaves; // a deferred retuning's octaves and places in the sweep, for its entries
    Ints deferredPlace;

    LanePair (const ChannelState& l, const ChannelState& r) noexcept
    {
        const auto memories = [] (const auto& a, const auto& b)
        { return SectionState { packed (a.x1, b.x1, a.x2, b.x2), packed (a.y1, b.y1, a.y2, b.y2) }; };
        section1 = memories (l.section1, r.section1);
        section2 = memories (l.section2, r.section2);
        shelf = memories (l.shelf, r.shelf);
        coefficients = { pair (l.section1.b0, r.section1.b0), packed (l.section1.b1, r.section1.b1, l.section1.b2, r.section1.b2),
                         packed (l.section1.c1, r.section1.c1, l.section1.c2, r.section1.c2) };
        shelfCoefficients = { pair (l.shelf.b0, r.shelf.b0), packed (l.shelf.b1, r.shelf.b1, l.shelf.b2, r.shelf.b2),
                              packed (l.shelf.a1, r.shelf.a1, l.shelf.a2, r.shelf.a2) };
        const auto& fl = l.follower;
        const auto& fr = r.follower;
        follower = { _mm_setr_epi32 (fl.stage, fr.stage, 0, 0), _mm_setr_epi32 (fl.counter, fr.counter, 0, 0),
                     _mm_setr_epi32 (fl.quietCount, fr.quietCount, 0, 0), pair (fl.level, fr.level),
                     _mm_setr_epi32 (fl.riseSamples, fr.riseSamples, 0, 0),
                     _mm_setr_epi32 (fl.fallSamples, fr.fallSamples, 0, 0),
                     _mm_setr_epi32 (fl.holdSamples, fr.holdSamples, 0, 0) };
        anyFollowerRunning = fl.stage != EnvelopeFollower::Idle || fr.stage != EnvelopeFollower::Idle;
        cachedCutoff = pair (l.cachedCutoff, r.cachedCutoff);
        cachedResonance = pair (l.cachedResonance, r.cachedResonance);
        sampleRate = pair (l.sampleRate, r.sampleRate);
        maxCutoff = _mm_mul_ps (splat (kMaxCutoffFraction), sampleRate);
    }

    void useSweepCache (SweepCache* cache, const ChannelState& l, const ChannelState& r) noexcept
    {
        // Its timing must be the followers' and its tables made (not so before prepareToPlay).
        const auto fits = [cache] (const EnvelopeFollower& f)
        {
            return f.riseSamples == cache->riseSamples && f.fallSamples == cache->fallSamples
                   && cache->entries.size() == static_cast<std::size_t> (f.riseSamples + f.fallSamples + 1);
        };
        sweep = cache != nullptr && fits (l.follower) && fits (r.follower) ? cache : nullptr;
    }

    static float laneOf (Floats v, int lane) noexcept
    {
        alignas (16) float values[4];
        _mm_store_ps (values, v);
        return values[lane];
    }

    void storeInto (ChannelState& state, bool right, float thresholdLevel) const noexcept
    {
        const int newer = right ? 1 : 0, older = newer + 2;
        const auto pick = [newer] (Floats v) { return laneOf (v, newer); };
        const auto pickInt = [right] (Ints v) { return right ? lane1 (v) : lane0 (v); };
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

    struct LaneCoefficients
    {
        Floats b0, b1, c1, c2;
    };

    // LowpassSection::setCoefficients in lanes 0 and 1, or in all four: two samples of both
    // channels, [left, right, next left, next right].
    template <bool fourLanes>
    LaneCoefficients coefficientsInLanes (Floats f, Floats r) const noexcept
    {
        const Floats rate = _mm_movelh_ps (sampleRate, sampleRate);
        const Floats w = _mm_min_ps (_mm_max_ps (_mm_div_ps (f, rate), splat (LowpassSection::kMinNormalisedCutoff)),
                                     splat (LowpassSection::kMaxNormalisedCutoff));
        const Floats w0 = _mm_mul_ps (splat (6.2831855f), w);
        Floats sn, cs;
        portable::lanes::sinCos (w0, sn, cs);
        if constexpr (fourLanes)
        {
            Floats laterSn, laterCs;
            portable::lanes::sinCos (_mm_movehl_ps (w0, w0), laterSn, laterCs);
            sn = _mm_movelh_ps (sn, laterSn);
            cs = _mm_movelh_ps (cs, laterCs);
        }
        const Floats q = _mm_min_ps (_mm_max_ps (_mm_mul_ps (splat (LowpassSection::kResonanceToQ), r), splat (LowpassSection::kMinQ)),
                                     splat (LowpassSection::kMaxQ));
        const Floats alpha = _mm_div_ps (sn, _mm_mul_ps (splat (2.0f), q));
        const Floats a0 = _mm_add_ps (splat (1.0f), alpha);
        const Floats oneMinusCs = _mm_sub_ps (splat (1.0f), cs);
        const Floats negativeZero = splat (-0.0f);
        return { _mm_div_ps (oneMinusCs, _mm_mul_ps (splat (2.0f), a0)), _mm_div_ps (oneMinusCs, a0),
                 _mm_div_ps (_mm_mul_ps (splat (2.0f), cs), a0),
                 _mm_div_ps (_mm_xor_ps (negativeZero, _mm_sub_ps (splat (1.0f), alpha)), a0) };
    }

    SectionCoefficients coefficientsFor (Floats f, Floats r) const noexcept
    {
        const LaneCoefficients c = coefficientsInLanes<false> (f, r);
        return { c.b0, _mm_movelh_ps (c.b1, c.b0), _mm_movelh_ps (c.c1, c.c2) };
    }

    // Two samples' coefficients at once: the first from lanes 0 and 1, the second from 2 and 3.
    void coefficientsForTwo (Floats f, Floats r, Floats laterF, Floats laterR, SectionCoefficients& first,
                             SectionCoefficients& second) const noexcept
    {
        const LaneCoefficients c = coefficientsInLanes<true> (_mm_movelh_ps (f, laterF), _mm_movelh_ps (r, laterR));
        first = { c.b0, _mm_movelh_ps (c.b1, c.b0), _mm_movelh_ps (c.c1, c.c2) };
        second = { _mm_movehl_ps (c.b0, c.b0), _mm_movehl_ps (c.b0, c.b1), _mm_movehl_ps (c.c2, c.c1) };
    }

    // What control() did to a sample's coefficients.
    enum class Retuning { none, recalled, deferred };

    // The coefficients for a new cutoff and resonance are computed after the chunk's control
    // pass, two samples at a time (processChunk); until then the cached values say what they are.
    Retuning retune (Floats f, Floats r) noexcept
    {
        cachedCutoff = f;
        cachedResonance = r;
        deferredOctaves = _mm_setzero_ps();
        deferredPlace = _mm_set1_epi32 (-1);
        return Retuning::deferred;
    }

    Floats clampCutoff (Floats f) const noexcept
    {
        return select (_mm_cmplt_ps (f, splat (kMinCutoffHz)), splat (kMinCutoffHz), _mm_min_ps (f, maxCutoff));
    }

    forcedinline Retuning tuneTo (Floats f, Floats r) noexcept
    {
        if (anyOfBothLanes (_mm_or_ps (_mm_cmpneq_ps (f, cachedCutoff), _mm_cmpneq_ps (r, cachedResonance))))
            return retune (f, r);
        return Retuning::none;
    }

    // Both lanes' cutoffs and coefficients from the sweep cache, when both entries hold the key.
    forcedinline bool recallSweep (Floats octaves, Ints place, float cutoff, float resonance) noexcept
    {
        const int left = lane0 (place), right = lane1 (place);
        if (sweep == nullptr || left < 0 || right < 0)
            return false;
        const float* entryLeft = sweep->entryValues (left);
        const float* entryRight = sweep->entryValues (right);
        const Floats keyLeft = _mm_loadu_ps (entryLeft), keyRight = _mm_loadu_ps (entryRight);
        const Floats wanted = _mm_setr_ps (0.0f, cutoff, resonance, 0.0f);
        const Floats wantedLeft = _mm_move_ss (wanted, octaves);
        const Floats wantedRight = _mm_move_ss (wanted, _mm_shuffle_ps (octaves, octaves, _MM_SHUFFLE (1, 1, 1, 1)));
        const int matches = (_mm_movemask_ps (_mm_cmpeq_ps (keyLeft, wantedLeft)) & 7)
                            + (_mm_movemask_ps (_mm_cmpeq_ps (keyRight, wantedRight)) & 7);
        if (matches != 14)
            return false;

        // [b0, b1, c1, c2] of each lane to the section's layout.
        const Floats left4 = _mm_loadu_ps (entryLeft + 4), right4 = _mm_loadu_ps (entryRight + 4);
        const Floats b0b1 = _mm_unpacklo_ps (left4, right4); // [b0 l, b0 r, b1 l, b1 r]
        coefficients = { b0b1, _mm_shuffle_ps (b0b1, b0b1, _MM_SHUFFLE (1, 0, 3, 2)), _mm_unpackhi_ps (left4, right4) };
        const Floats fs = _mm_unpackhi_ps (keyLeft, keyRight); // [resonance, resonance, f l, f r]
        cachedCutoff = _mm_movehl_ps (fs, fs);
        cachedResonance = splat (resonance);
        return true;
    }

    // Where an envelope moves the cutoff: both lanes' cutoffs raised by 2^octaves and their
    // coefficients, computed after the control pass, and with them the sweep cache's entries for
    // the lanes' places. (A lane whose entry already holds the key gets the entry's values so:
    // the cache only remembers what computing gives.) Until then the cached cutoff is unknown, a
    // NaN, which differs from every cutoff a later sample of the chunk may want.
    forcedinline Retuning tuneSweeping (Floats octaves, Ints place, float resonance) noexcept
    {
        retune (splat (std::numeric_limits<float>::quiet_NaN()), splat (resonance));
        deferredOctaves = octaves;
        deferredPlace = place;
        return Retuning::deferred;
    }

    // The cutoffs of a sweeping sample, as ChannelLocals::process computes them.
    Floats sweptCutoff (Floats octaves, float cutoff) const noexcept
    {
        const Floats unmodulated = splat (cutoff);
        return clampCutoff (select (_mm_cmpeq_ps (octaves, _mm_setzero_ps()), unmodulated,
                                    _mm_mul_ps (unmodulated, portable::lanes::exp2 (octaves))));
    }

    // The sweep cache's entries for a sample's lanes, from its cutoffs and coefficients.
    void rememberSweep (Floats octaves, Ints place, float cutoff, float resonance, Floats f,
                        const SectionCoefficients& c) const noexcept
    {
        alignas (16) float octave[4], fs[4], b0[4], b1b2[4], c1c2[4];
        alignas (16) int places[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (places), place);
        _mm_store_ps (octave, octaves);
        _mm_store_ps (fs, f);
        _mm_store_ps (b0, c.b0);
        _mm_store_ps (b1b2, c.b1b2);
        _mm_store_ps (c1c2, c.c1c2);
        for (int lane = 0; lane < 2; ++lane)
            if (places[lane] >= 0)
                sweep->entries[static_cast<std::size_t> (places[lane])]
                    = { octave[lane], cutoff, resonance, fs[lane], b0[lane], b1b2[lane], c1c2[lane], c1c2[lane + 2] };
    }

    [[gnu::noinline]] Floats filterCheckingEachStage (Floats x, const SectionCoefficients& c) noexcept
    {
        Floats y = sectionOutput (section1, x, c);
        advance (section1, x, y);
        Floats bad = nonFinite (y);
        clearLanes (section1, bad);
        y = _mm_andnot_ps (bad, y);

        const Floats y1 = y;
        y = sectionOutput (section2, y1, c);
        advance (section2, y1, y);
        bad = nonFinite (y);
        clearLanes (section2, bad);
        y = _mm_andnot_ps (bad, y);

        const Floats y2 = y;
        y = shelfOutput (shelf, y2, shelfCoefficients);
        advance (shelf, y2, y);
        bad = nonFinite (y);
        clearLanes (shelf, bad);
        return select (bad, y2, y);
    }

    // The envelope and the coefficients for one sample.
    forcedinline Retuning control (Floats x, int k, const SharedSamples& shared, Floats threshold) noexcept
    {
        bool stepped = false;
        if (! anyFollowerRunning)
        {
            // Both idle: only the quiet count moves, unless a lane triggers.
            const Ints quiet = asInts (_mm_cmplt_ps (absolute (x), threshold));
            const Ints shortOfHold = _mm_cmpgt_epi32 (follower.holdSamples, follower.quietCount);
            if (anyOfBothLanes (_mm_or_si128 (quiet, shortOfHold)) == 3) [[likely]]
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
            Ints place = _mm_set1_epi32 (-1);
            const Floats envelope = stepRunningFollowers (follower, x, threshold, sweep, place);
            anyFollowerRunning = anyOfBothLanes (_mm_cmpeq_epi32 (_mm_cmpeq_epi32 (follower.stage, _mm_setzero_si128()),
                                                                  _mm_setzero_si128()))
                                 != 0;
            const Floats octaves = _mm_mul_ps (_mm_mul_ps (splat (kEnvelopeOctaves), envelope), splat (shared.depth[k]));
            tunedAtRest = false;
            if (anyOfBothLanes (_mm_cmpneq_ps (octaves, _mm_setzero_ps())))
            {
                // The cache is looked up and filled with steady controls only: the keys of
                // moving controls will not come again.
                if (shared.cutoffAndResonanceSteady && recallSweep (octaves, place, shared.cutoff[k], shared.resonance[k]))
                    return Retuning::recalled;
                if (! shared.cutoffAndResonanceSteady)
                    place = _mm_set1_epi32 (-1);
                return tuneSweeping (octaves, place, shared.resonance[k]);
            }
            return tuneTo (clampCutoff (splat (shared.cutoff[k])), splat (shared.resonance[k]));
        }
    }

    // Make-up and output gain, and the meter's peak.
    static forcedinline Floats scaleAndMeasure (Floats y, Floats gain, Floats& peak) noexcept
    {
        y = _mm_mul_ps (y, splat (kMakeUpGain));
        y = _mm_mul_ps (y, gain);
        peak = _mm_max_ps (absolute (y), peak);
        return y;
    }

    static Floats saturateEachLane (Floats y) noexcept
    {
        alignas (16) float v[4];
        _mm_store_ps (v, y);
        for (auto& x : v)
            x = RailSaturator::saturate (x);
        return _mm_load_ps (v);
    }

    // Saturation, 12-bit requantisation and noise, in all four lanes: two samples of both
    // channels at once, as [left, right, next left, next right].
    template <bool saturationOn, bool bit12On, bool noiseOn>
    static forcedinline Floats loFi (Floats y, Floats noise) noexcept
    {
        if constexpr (saturationOn)
        {
            const Floats u = _mm_mul_ps (splat (RailSaturator::kInputScale), y);
            // Not (-knee <= u <= knee): beyond a knee, or not finite.
            const Floats linear = _mm_and_ps (_mm_cmpge_ps (u, splat (RailSaturator::kNegativeKnee)),
                                              _mm_cmple_ps (u, splat (RailSaturator::kPositiveKnee)));
            if (_mm_movemask_ps (linear) != 15) [[unlikely]]
                y = saturateEachLane (y);
            else
                y = _mm_mul_ps (u, splat (RailSaturator::kOutputScale));
        }
        if constexpr (bit12On)
        {
            Floats t = _mm_mul_ps (_mm_add_ps (_mm_mul_ps (splat (0.5f), y), splat (0.5f)), splat (4095.0f));
            t = _mm_min_ps (_mm_max_ps (t, _mm_setzero_ps()), splat (4095.0f));
            y = levelOf12BitCode (_mm_cvttps_epi32 (t));
        }
        if constexpr (noiseOn)
        {
            const Floats s = _mm_add_ps (y, noise);
            const Floats inRange = _mm_and_ps (_mm_cmpge_ps (y, splat (-1.0f)), _mm_cmple_ps (y, splat (1.0f)));
            y = select (inRange, _mm_min_ps (_mm_max_ps (s, splat (-1.0f)), splat (1.0f)), s);
        }
        return y;
    }

    template <bool saturationOn, bool bit12On, bool noiseOn, typename Output>
    static forcedinline void runLoFi (const float* ys, const float* noise, int length, Output& output) noexcept
    {
        for (int k = 0; k < length; k += 2)
            output (k, std::min (2, length - k),
                    loFi<saturationOn, bit12On, noiseOn> (_mm_load_ps (ys + 2 * k), _mm_load_ps (noise + 2 * k)));
    }

    // The recursions over samples [from, to), each with tuningOf (k).
    template <typename Tuning>
    forcedinline void runFilters (int from, int to, const Floats* xs, float* ys, Tuning tuningOf, Floats gain,
                                  Floats& peak) noexcept
    {
        for (int k = from; k < to;)
        {
            // The memories as locals for the run: members would be kept in memory for the sake
            // of the out-of-line slow path, which the run leaves to call.
            SectionState first = section1, second = section2, third = shelf;
            const ShelfCoefficients shelfTuning = shelfCoefficients;
            for (; k < to; ++k)
            {
                const Floats x = xs[k];
                const SectionCoefficients& c = tuningOf (k);
                const Floats y1 = sectionOutput (first, x, c);
                const Floats y2 = sectionOutput (second, y1, c);
                Floats y = shelfOutput (third, y2, shelfTuning);
                // A non-finite value anywhere in the three recursions reaches the shelf's output
                // (every coefficient that carries it forward is non-zero), so one test finds it.
                if (anyOfBothLanes (nonFinite (y))) [[unlikely]]
                    break;
                advance (first, x, y1);
                advance (second, y1, y2);
                advance (third, y2, y);
                _mm_storel_pi (reinterpret_cast<__m64*> (ys + 2 * k), scaleAndMeasure (y, gain, peak));
            }
            section1 = first;
            section2 = second;
            shelf = third;
            if (k < to)
            {
                // That sample again, stage by stage, as LowpassSection and LowShelf take it.
                _mm_storel_pi (reinterpret_cast<__m64*> (ys + 2 * k), scaleAndMeasure (filterCheckingEachStage (xs[k], tuningOf (k)), gain, peak));
                ++k;
            }
        }
    }

    // A chunk in three passes: envelope and coefficients, the recursions, then the lo-fi stages.
    // Each pass runs through the chunk on its own, so that consecutive samples overlap in the
    // processor instead of waiting for one long chain per sample.
    // input (k) gives sample k in lanes 0 and 1, inputPair (k) samples k and k + 1 in all four.
    template <typename Input, typename InputPair, typename Output>
    forcedinline float processChunk (Input input, InputPair inputPair, Output output, int length, const SharedSamples& shared,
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
        int deferred[SharedSamples::kLength];
        int deferredCount = 0;
        Floats cutoffs[SharedSamples::kLength], octaves[SharedSamples::kLength];
        Ints places[SharedSamples::kLength];
        bool swept[SharedSamples::kLength];

        const Floats threshold = splat (settings.thresholdLevel);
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
                const Ints one = _mm_set1_epi32 (1);
                const Ints holdLess1 = _mm_sub_epi32 (holdSamples, one);
                for (; k + 1 < length && anyOfBothLanes (_mm_cmpgt_epi32 (holdLess1, quietCount)) == 3; k += 2)
                {
                    const Floats x = inputPair (k);
                    const Ints quiet = asInts (_mm_cmplt_ps (absolute (x), threshold));
                    const Ints quietFirst = _mm_shuffle_epi32 (quiet, _MM_SHUFFLE (1, 0, 1, 0));
                    const Ints quietSecond = _mm_shuffle_epi32 (quiet, _MM_SHUFFLE (3, 2, 3, 2));
                    quietCount = _mm_and_si128 (_mm_add_epi32 (_mm_and_si128 (_mm_add_epi32 (quietCount, one), quietFirst), one),
                                                quietSecond);
                    xs[k] = x;
                    xs[k + 1] = _mm_movehl_ps (x, x);
                    if (writeTuning)
                        retunings[k] = retunings[k + 1] = Retuning::none;
                }

                for (; k < length; ++k)
                {
                    const Floats x = input (k);
                    const Ints quiet = asInts (_mm_cmplt_ps (absolute (x), threshold));
                    const Ints shortOfHold = _mm_cmpgt_epi32 (holdSamples, quietCount);
                    if (anyOfBothLanes (_mm_or_si128 (quiet, shortOfHold)) != 3)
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
            xs[k] = input (k);
            const Retuning retuning = control (xs[k], k, shared, threshold);
            if (firstRetuned == length && retuning != Retuning::none)
                firstRetuned = k;
            if (k >= firstRetuned)
            {
                retunings[k] = retuning;
                if (retuning == Retuning::recalled)
                    tuning[k] = coefficients;
                if (retuning == Retuning::deferred)
                {
                    cutoffs[k] = cachedCutoff;
                    swept[k] = anyOfBothLanes (_mm_cmpunord_ps (cachedCutoff, cachedCutoff)) != 0;
                    octaves[k] = deferredOctaves;
                    places[k] = deferredPlace;
                    deferred[deferredCount++] = k;
                }
            }
            ++k;
        }

        if (firstRetuned < length)
        {
            // The deferred cutoffs and coefficients, two samples' coefficients at a time: no
            // sample's wait on its exponential, sine and divisions holds up the next one's.
            for (int d = 0; d < deferredCount; ++d)
            {
                const int k = deferred[d];
                if (swept[k])
                    cutoffs[k] = sweptCutoff (octaves[k], shared.cutoff[k]);
            }
            if (anyOfBothLanes (_mm_cmpunord_ps (cachedCutoff, cachedCutoff)))
                cachedCutoff = cutoffs[deferred[deferredCount - 1]];
            int d = 0;
            for (; d + 1 < deferredCount; d += 2)
            {
                const int a = deferred[d], b = deferred[d + 1];
                coefficientsForTwo (cutoffs[a], splat (shared.resonance[a]), cutoffs[b], splat (shared.resonance[b]),
                                    tuning[a], tuning[b]);
            }
            if (d < deferredCount)
                tuning[deferred[d]] = coefficientsFor (cutoffs[deferred[d]], splat (shared.resonance[deferred[d]]));
            if (sweep != nullptr && shared.cutoffAndResonanceSteady)
            {
                for (d = 0; d < deferredCount; ++d)
                {
                    const int k = deferred[d];
                    if (anyOfBothLanes (_mm_cmpgt_epi32 (places[k], _mm_set1_epi32 (-1))))
                        rememberSweep (octaves[k], places[k], shared.cutoff[k], shared.resonance[k], cutoffs[k], tuning[k]);
                }
            }
            for (int k = firstRetuned + 1; k < length; ++k)
                if (retunings[k] == Retuning::none)
                    tuning[k] = tuning[k - 1];
            coefficients = tuning[length - 1];
        }

        const Floats gain = splat (settings.gain);
        Floats peak = _mm_setzero_ps();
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
forcedinline float stereoChunk (ChannelState& leftState, ChannelState& rightState, float* left, float* right,
                                  int length, const SharedSamples& shared, const ChannelSettings& settings) noexcept
{
    LanePair lanes (leftState, rightState);
    lanes.useSweepCache (shared.sweep, leftState, rightState);
    const auto twoValues = [] (const float* p) { return _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (p)); };
    const float peak = lanes.processChunk ([left, right] (int k) { return pair (left[k], right[k]); },
                                           [left, right, twoValues] (int k)
                                           { return _mm_unpacklo_ps (twoValues (left + k), twoValues (right + k)); },
                                           [left, right] (int k, int count, Floats y)
                                           {
                                               // [left, right, next left, next right] to [left, next left, right, next right]
                                               const Floats byChannel = _mm_shuffle_ps (y, y, _MM_SHUFFLE (3, 1, 2, 0));
                                               if (count == 2)
                                               {
                                                   _mm_storel_pi (reinterpret_cast<__m64*> (left + k), byChannel);
                                                   _mm_storeh_pi (reinterpret_cast<__m64*> (right + k), byChannel);
                                               }
                                               else
                                               {
                                                   _mm_store_ss (left + k, byChannel);
                                                   _mm_store_ss (right + k, _mm_movehl_ps (byChannel, byChannel));
                                               }
                                           },
                                           length, shared, settings);
    lanes.storeInto (leftState, false, settings.thresholdLevel);
    lanes.storeInto (rightState, true, settings.thresholdLevel);
    return peak;
}

// One channel through a chunk: the same channel in both lanes, lane 0 kept.
forcedinline float monoChunk (ChannelState& state, float* samples, int length, const SharedSamples& shared,
                                  const ChannelSettings& settings) noexcept
{
    LanePair lanes (state, state);
    lanes.useSweepCache (shared.sweep, state, state);
    const float peak = lanes.processChunk ([samples] (int k) { return splat (samples[k]); },
                                           [samples] (int k)
                                           {
                                               const Floats two = _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (samples + k));
                                               return _mm_unpacklo_ps (two, two);
                                           },
                                           [samples] (int k, int count, Floats y)
                                           {
                                               _mm_store_ss (samples + k, y);
                                               if (count == 2)
                                                   _mm_store_ss (samples + k + 1, _mm_movehl_ps (y, y));
                                           },
                                           length, shared, settings);
    lanes.storeInto (state, false, settings.thresholdLevel);
    return peak;
}
// The chunk functions compiled twice: for SSE2, which every x86-64 processor has, and with the
// AVX encoding of the same instructions (three operands, fewer register copies), taken where the
// processor and system support it. Both perform the same float operations, so the output is the
// same bits either way. The caller names the encoding: the choice is made once, before audio runs.
inline bool avxAvailable() noexcept { return fastestEncoding() == Encoding::avx; }

#define CRVD_LANE_CHUNK_VARIANT(name, attributes)                                                                      \
    attributes inline float name (ChannelState& leftState, ChannelState& rightState, float* left, float* right,        \
                                  int length, const SharedSamples& shared, const ChannelSettings& settings) noexcept   \
    {                                                                                                                  \
        return stereoChunk (leftState, rightState, left, right, length, shared, settings);                             \
    }                                                                                                                  \
    attributes inline float name (ChannelState& state, float* samples, int length, const SharedSamples& shared,        \
                                  const ChannelSettings& settings) noexcept                                            \
    {                                                                                                                  \
        return monoChunk (state, samples, length, shared, settings);                                                   \
    }

CRVD_LANE_CHUNK_VARIANT (processChunkSse2, __attribute__ ((flatten)))
CRVD_LANE_CHUNK_VARIANT (processChunkAvx, __attribute__ ((target ("avx"), flatten)))
#undef CRVD_LANE_CHUNK_VARIANT

inline float processChunkInLanes (ChannelState& leftState, ChannelState& rightState, float* left, float* right,
                                  int length, const SharedSamples& shared, const ChannelSettings& settings,
                                  Encoding encoding) noexcept
{
    return encoding == Encoding::avx ? processChunkAvx (leftState, rightState, left, right, length, shared, settings)
                                     : processChunkSse2 (leftState, rightState, left, right, length, shared, settings);
}

inline float processChunkInLanes (ChannelState& state, float* samples, int length, const SharedSamples& shared,
                                  const ChannelSettings& settings, Encoding encoding) noexcept
{
    return encoding == Encoding::avx ? processChunkAvx (state, samples, length, shared, settings)
                                     : processChunkSse2 (state, samples, length, shared, settings);
}
} // namespace crvd::chain::lanes
#endif
