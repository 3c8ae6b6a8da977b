#pragma once

#include "source/processor/CorvidAudioProcessor.h"

#include <vector>

namespace crvd::plots
{
// Parameter values in their own units, as a host would set them.
struct EngineSettings
{
    float cutoffHz = 500.0f;
    float resonance = 0.032f;
    float envelopeAmount = 1.0f;
    float thresholdDb = -35.0f;
    float outputLevelDb = 0.0f;
    bool saturation = true;
    bool bit12 = true;
    bool noise = true;
};

// The shipped processor, mono, driven the way a host drives it: parameters through the parameter
// objects, prepare, then a short stretch of silence so the 20 ms control ramps from the defaults
// have finished before anything is measured. The follower has seen that silence as a quiet spell.
class EngineProbe
{
public:
    EngineProbe (const EngineSettings& settings, double sampleRate);

    // Processes the samples in place, in blocks of at most blockSize samples.
    void process (std::vector<float>& samples, int blockSize);
    void process (float* samples, int numSamples);

    const ChannelState& channel() const noexcept { return processor.getChannelState (0); }

private:
    CorvidAudioProcessor processor;
};
} // namespace crvd::plots
