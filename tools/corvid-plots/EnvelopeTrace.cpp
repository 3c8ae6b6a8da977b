/*
 * Runs an input through a fresh probe one sample at a time and records the engine's state after
 * each. The output starts as a copy of the input and is overwritten in place.
 */
#include "EnvelopeTrace.h"

namespace crvd::plots
{
EnvelopeTrace traceEnvelope (const std::vector<float>& input, const EngineSettings& settings, double sampleRate)
{
    EngineProbe probe (settings, sampleRate);
    EnvelopeTrace trace;
    trace.sampleRate = sampleRate;
    trace.settings = settings;
    trace.input = input;
    trace.output = input;

    // A reference, not a copy: the loop relies on it showing the new state after each process
    // call.
    const auto& follower = probe.channel().follower;
    trace.holdSamples = follower.holdSamples;
    trace.riseSamples = follower.riseSamples;
    trace.fallSamples = follower.fallSamples;

    // One sample per block: the channel state between blocks is the state after that sample.
    for (size_t k = 0; k < trace.output.size(); ++k)
    {
        const bool wasIdle = follower.stage == EnvelopeFollower::Idle;
        probe.process (trace.output.data() + k, 1);
        const bool idle = follower.stage == EnvelopeFollower::Idle;
        // Leaving idle marks a start.
        if (wasIdle && ! idle)
            trace.triggers.push_back (static_cast<int> (k));
        trace.cutoffHz.push_back (probe.channel().cachedCutoff);
        // Readers take a value above 0 to mean a running envelope.
        trace.envelope.push_back (idle ? 0.0f : follower.level);
    }
    return trace;
}
} // namespace crvd::plots
