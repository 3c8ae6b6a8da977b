/*
 * Builds the test signal once, on first use, and hands it out in blocks that wrap at the end. The
 * shared buffer is not written again after that. LoopedInput holds nothing but its own read
 * position, so separate readers play the same samples independently.
 */
#include "BenchmarkSignal.h"

#include <cmath>
#include <random>

namespace bench
{
const juce::AudioBuffer<float>& benchmarkInput()
{
    static const juce::AudioBuffer<float> input = []
    {
        constexpr int gap = static_cast<int> (0.06 * kSampleRate);
        constexpr int burst = static_cast<int> (0.3 * kSampleRate);
        constexpr int cycles = 8;
        constexpr float floorLevel = 0.001f; // uniform, about -65 dBFS RMS
        constexpr float burstLevel = 0.8f;

        juce::AudioBuffer<float> buffer (kNumChannels, cycles * (gap + burst));
        std::mt19937 generator (20240601u);
        std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
        for (int c = 0; c < kNumChannels; ++c)
        {
            auto* samples = buffer.getWritePointer (c);
            for (int k = 0; k < buffer.getNumSamples(); ++k)
            {
                // Negative in the gap, then counts up from 0 at the onset: with 2880 gap frames, k
                // = 2880 gives phase 0 and a peak level of 0.801.
                const int phase = k % (gap + burst) - gap;
                const float decay = phase < 0 ? 0.0f : std::exp (-3.0f * static_cast<float> (phase) / burst);
                samples[k] = uniform (generator) * (floorLevel + burstLevel * decay);
            }
        }
        return buffer;
    }();
    return input;
}

void LoopedInput::next (juce::AudioBuffer<float>& block, int numSamples)
{
    const auto& input = benchmarkInput();
    const int length = input.getNumSamples();
    for (int done = 0; done < numSamples;)
    {
        // A block that crosses the end is filled in pieces: for 4096 frames at position 135168,
        // 3072 come from the end and 1024 from the start.
        const int n = std::min (numSamples - done, length - position);
        for (int c = 0; c < block.getNumChannels(); ++c)
            block.copyFrom (c, done, input, c, position, n);
        done += n;
        position = (position + n) % length;
    }
}
} // namespace bench
