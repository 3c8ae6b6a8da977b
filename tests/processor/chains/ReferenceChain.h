/*
 * Runs blocks of samples in place through an envelope-driven filter chain, one sample and one
 * channel at a time. prepare() must come first, since it sets the sample rate, noise table, ramp
 * lengths and starting values that process() relies on. Each process() call optionally sums to
 * mono, retargets the three ramps, then per sample steps them once and passes every channel
 * through its own follower, filters and shelf. Ramp positions, filter memory, noise position and
 * the peak carry over between calls, so the way a signal is cut into blocks can affect the result.
 */
#pragma once

#include "source/processor/stages/envelope/EnvelopeFollower.h"
#include "source/processor/stages/filter/LowShelf.h"
#include "source/processor/stages/filter/LowpassSection.h"
#include "source/processor/stages/lofi/NoiseAdd.h"
#include "source/processor/stages/lofi/NoiseSource.h"
#include "source/processor/math/PortableMath.h"
#include "source/processor/stages/lofi/RailSaturator.h"
#include "source/processor/stages/lofi/TwelveBitQuantiser.h"

#include <cmath>
#include <vector>

namespace testsupport
{
// A second, deliberately plain rendition of the signal chain for one block, built from the
// individually tested stages: the processor must agree with it sample for sample. Smoothing is
// modelled explicitly as linear ramps so a wrong ramp in the processor shows up.
struct ReferenceChain
{
    struct Channel
    {
        crvd::LowpassSection s1, s2;
        crvd::LowShelf shelf;
        crvd::EnvelopeFollower follower;
    };

    // Linear glide that takes `length` calls of next() to arrive. From 0 to 1 with length 4 it
    // returns 0.25, 0.5, 0.75, 1.
    struct Ramp
    {
        float current = 0.0f, target = 0.0f, step = 0.0f;
        int stepsLeft = 0, length = 0;

        void setTarget (float t)
        {
            // Repeating the current target must not restart a glide under way, because process()
            // sets targets on every block.
            if (t == target)
                return;
            target = t;
            if (length <= 0)
            {
                current = t;
                stepsLeft = 0;
                return;
            }
            stepsLeft = length;
            // Starts from wherever the last glide had got to, so a new target midway causes no
            // jump but takes the full length again.
            step = (target - current) / float (length);
        }

        float next()
        {
            if (stepsLeft <= 0)
                return target;
            --stepsLeft;
            // The last step lands on the target itself, which drops the rounding error gathered by
            // the additions.
            if (stepsLeft == 0)
                current = target;
            else
                current += step;
            return current;
        }
    };

    struct Settings
    {
        // Threshold and output level are in decibels; process() turns them into linear factors
        // once per block, without a ramp.
        float cutoff = 500.0f, resonance = 0.032f, envelopeAmount = 1.0f, threshold = -35.0f, outputLevel = 0.0f;
        bool bit12 = true, monoSum = false, saturation = true, noise = true;
    };

    Channel channels[2];
    Ramp cutoffRamp, resonanceRamp, amountRamp;
    std::array<float, crvd::NoiseSource::kTableSize> table {};
    std::uint64_t noiseIndex = 0;
    float sampleRate = 44100.0f;
    float peak = 0.0f;

    void prepare (double sr, std::uint32_t noiseSeed, const Settings& initial)
    {
        sampleRate = float (sr);
        crvd::fillStandardNormalTable (table, noiseSeed);
        for (auto& c : channels)
        {
            c = Channel {};
            c.shelf.prepare (sampleRate);
            c.follower.prepare (sr);
        }
        // 20 ms in whole samples, for example 960 at 48000 Hz.
        const int length = int (std::floor (0.02 * sr));
        for (auto* r : { &cutoffRamp, &resonanceRamp, &amountRamp })
            r->length = length;
        cutoffRamp.current = cutoffRamp.target = initial.cutoff;
        // The ramp carries half the resonance setting, here and in process(); both must scale
        // alike or the first block would glide.
        resonanceRamp.current = resonanceRamp.target = 0.5f * initial.resonance;
        amountRamp.current = amountRamp.target = initial.envelopeAmount;
        noiseIndex = 0;
        peak = 0.0f;
    }

    // One running position serves both channels, so in stereo they take alternate table entries.
    float noise() { return table[size_t (noiseIndex++ % crvd::NoiseSource::kTableSize)] * crvd::NoiseSource::kScale; }

    void process (std::vector<std::vector<float>>& block, const Settings& s)
    {
        // The block needs at least one channel, and the others must be no shorter than the first.
        const size_t numChannels = block.size();
        const size_t n = block[0].size();
        if (s.monoSum && numChannels >= 2)
            for (size_t k = 0; k < n; ++k)
                block[0][k] = block[1][k] = 0.5f * (block[0][k] + block[1][k]);

        cutoffRamp.setTarget (s.cutoff);
        resonanceRamp.setTarget (0.5f * s.resonance);
        amountRamp.setTarget (s.envelopeAmount);
        const float gain = crvd::portable::pow10 (s.outputLevel * 0.05f);
        const float threshold = crvd::portable::pow10 (s.threshold / 20.0f);

        float blockPeak = 0.0f;
        for (size_t k = 0; k < n; ++k)
        {
            // Stepped outside the channel loop so that both channels get the same control values
            // and the ramps keep their timing.
            const float fc = cutoffRamp.next();
            const float r = resonanceRamp.next();
            const float a = amountRamp.next();
            float nA = 0.0f, nB = 0.0f;
            if (s.noise)
            {
                if (s.monoSum)
                    nA = nB = noise();
                else
                {
                    nA = noise();
                    if (numChannels >= 2)
                        nB = noise();
                }
            }

            for (size_t i = 0; i < numChannels; ++i)
            {
                auto& c = channels[std::min<size_t> (i, 1)];
                const float x = block[i][k];
                const float e = c.follower.process (x, threshold);
                // Full envelope and amount raise the cutoff by six octaves; an envelope of 0.5 at
                // amount 1 takes 500 Hz to 4000 Hz.
                float f = fc * crvd::portable::exp2 (6.0f * e * a);
                f = f < 20.0f ? 20.0f : std::min (f, 0.45f * sampleRate);
                c.s1.setCoefficients (f, r, sampleRate);
                c.s2.setCoefficients (f, r, sampleRate);
                float y = c.shelf.process (c.s2.process (c.s1.process (x))) * 1.60766f * gain;
                // Measured after the gain but before saturation, quantising and noise. With this
                // argument order a NaN sample leaves the peak as it was.
                blockPeak = std::max (blockPeak, std::abs (y));
                if (s.saturation)
                    y = crvd::saturate (y);
                if (s.bit12)
                    y = crvd::quantise12 (y);
                if (s.noise)
                    y = crvd::addNoise (y, i == 0 ? nA : nB);
                block[i][k] = y;
            }
        }
        // The fall is per call, not per unit of time: a silent block takes 0.5 to 0.475 whatever
        // its length.
        peak = blockPeak > peak ? blockPeak : peak * 0.95f;
    }
};
} // namespace testsupport
