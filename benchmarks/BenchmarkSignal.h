#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace bench
{
inline constexpr double kSampleRate = 48000.0;
inline constexpr int kNumChannels = 2;
inline constexpr int kDefaultBlockSize = 512;

// The one input every scenario plays, looped: stereo noise bursts of 300 ms, each after 60 ms of
// a noise floor about 65 dB down. At the default threshold the floor counts as quiet, so every
// burst starts the envelope again as soon as the hold time allows; at -80 dB it never does.
const juce::AudioBuffer<float>& benchmarkInput();

// Copies the next `numSamples` frames of the looped input into `block`.
class LoopedInput
{
public:
    void next (juce::AudioBuffer<float>& block, int numSamples);

private:
    int position = 0;
};
} // namespace bench
