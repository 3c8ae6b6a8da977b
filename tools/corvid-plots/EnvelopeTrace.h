#pragma once

#include "EngineProbe.h"

#include <vector>

namespace crvd::plots
{
// What the engine did with an input, sample by sample: its output, the cutoff the filter ran at
// and the envelope level, read from the processor's channel state after every sample.
struct EnvelopeTrace
{
    double sampleRate = 0.0;
    EngineSettings settings;
    int holdSamples = 0; // quiet samples the follower needs before a trigger
    int riseSamples = 0;
    int fallSamples = 0;
    std::vector<float> input, output, cutoffHz, envelope;
    std::vector<int> triggers; // samples at which an envelope started
};

EnvelopeTrace traceEnvelope (const std::vector<float>& input, const EngineSettings& settings, double sampleRate);
} // namespace crvd::plots
