#pragma once

#include "ChannelState.h"
#include "source/processor/math/ForceInline.h"
#include "source/processor/stages/lofi/NoiseAdd.h"
#include "source/processor/stages/lofi/RailSaturator.h"
#include "source/processor/stages/envelope/SweepCache.h"
#include "source/processor/stages/lofi/TwelveBitQuantiser.h"

#include <algorithm>
#include <cmath>

// The signal chain of one channel, sample by sample, as the processor runs it over a chunk of a
// block: envelope, cutoff modulation, the two sections, shelf, make-up and output gain (the
// meter's tap), then saturation, 12-bit requantisation and noise.
namespace crvd::chain
{
constexpr float kMakeUpGain = 1.60766f;
constexpr float kMinCutoffHz = 20.0f;
constexpr float kMaxCutoffFraction = 0.45f;
constexpr float kEnvelopeOctaves = 6.0f;

struct SharedSamples
{
    static constexpr int kLength = 64;
    float cutoff[kLength], resonance[kLength], depth[kLength];
    alignas (16) float noise[2 * kLength]; // channel 0 at 2k, further channels at 2k + 1
    bool cutoffAndResonanceSteady;         // neither smoother moves in this chunk
    SweepCache* sweep;                     // the processor's, or none
};

struct ChannelSettings
{
    float thresholdLevel, gain;
    bool saturationOn, bit12On, noiseOn;
};

// A channel's record split into separately named locals for the length of a chunk: small
// aggregates the compiler can keep in registers across the sample writes, where the record as a
// whole would live in memory and put a store and a load into every filter recursion.
struct ChannelLocals
{
    LowpassSection section1, section2;
    LowShelf shelf;
    EnvelopeFollower follower;
    float cachedCutoff, cachedResonance, sampleRate, maxCutoff;

    explicit ChannelLocals (const ChannelState& state) noexcept
        : section1 (state.section1),
          section2 (state.section2),
          shelf (state.shelf),
          follower (state.follower),
          cachedCutoff (state.cachedCutoff),
          cachedResonance (state.cachedResonance),
          sampleRate (state.sampleRate),
          maxCutoff (kMaxCutoffFraction * state.sampleRate)
    {}

    // Out of line: keeps the per-sample loop small; its own cost is the sine and cosine anyway.
    [[gnu::noinline]] void retune (float cutoff, float resonance) noexcept
    {
        section1.setCoefficients (cutoff, resonance, sampleRate);
        section2.copyCoefficientsFrom (section1);
        cachedCutoff = cutoff;
        cachedResonance = resonance;
    }

    void storeInto (ChannelState& state) const noexcept
    {
        state.section1 = section1;
        state.section2 = section2;
        state.shelf = shelf;
        state.follower = follower;
        state.cachedCutoff = cachedCutoff;
        state.cachedResonance = cachedResonance;
    }

    // One sample: envelope, cutoff modulation, the two sections, shelf, make-up and output gain
    // (the meter's tap), then the lo-fi stages.
    // Forced inline: called out of line, the locals would live in memory again.
    // `at` is the sample's place in the chunk.
    CRVD_FORCE_INLINE float process (float x, int at, const SharedSamples& shared, float noise,
                                     const ChannelSettings& settings, float& peak) noexcept
    {
        const float envelope = follower.process (x, settings.thresholdLevel);

        // 2^0 is exactly 1: an idle envelope or zero depth leaves the cutoff as it is.
        const float octaves = kEnvelopeOctaves * envelope * shared.depth[at];
        float cutoff = octaves == 0.0f ? shared.cutoff[at] : shared.cutoff[at] * portable::exp2 (octaves);
        if (cutoff < kMinCutoffHz)
            cutoff = kMinCutoffHz;
        else
            cutoff = std::min (cutoff, maxCutoff);

        const float resonance = shared.resonance[at];
        if (cutoff != cachedCutoff || resonance != cachedResonance)
            retune (cutoff, resonance);

        float y = section2.process (section1.process (x));
        y = shelf.process (y);
        y *= kMakeUpGain;

        y *= settings.gain;
        peak = std::max (peak, std::abs (y));

        if (settings.saturationOn)
            y = RailSaturator::saturate (y);
        if (settings.bit12On)
            y = quantise12 (y);
        if (settings.noiseOn)
            y = addNoise (y, noise);
        return y;
    }
};

// One channel through a chunk.
inline float processChunk (ChannelState& state, float* samples, int length, const SharedSamples& shared,
                           const ChannelSettings& settings) noexcept
{
    ChannelLocals channel (state);
    float peak = 0.0f;
    for (int at = 0; at < length; ++at)
        samples[at] = channel.process (samples[at], at, shared, shared.noise[2 * at], settings, peak);
    channel.storeInto (state);
    return peak;
}

// Two channels through a chunk in one loop, so that their filter recursions overlap.
inline float processChunk (ChannelState& leftState, ChannelState& rightState, float* left, float* right, int length,
                           const SharedSamples& shared, const ChannelSettings& settings) noexcept
{
    ChannelLocals leftChannel (leftState), rightChannel (rightState);
    float peak = 0.0f;
    for (int at = 0; at < length; ++at)
    {
        left[at] = leftChannel.process (left[at], at, shared, shared.noise[2 * at], settings, peak);
        right[at] = rightChannel.process (right[at], at, shared, shared.noise[2 * at + 1], settings, peak);
    }
    leftChannel.storeInto (leftState);
    rightChannel.storeInto (rightState);
    return peak;
}
} // namespace crvd::chain
