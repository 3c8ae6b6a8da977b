/*
 * Runs audio through the real processor with chosen settings, so that measurements show what the
 * engine does. The constructor sets the parameters, prepares the processor and plays silence
 * through it; both process overloads then continue from that state, which carries over from call
 * to call.
 */
#include "EngineProbe.h"

#include "source/processor/parameters/ParameterIds.h"
#include "tools/offline-host/OfflineHost.h"

#include <algorithm>
#include <utility>

namespace crvd::plots
{
namespace
{
constexpr int kMaximumBlockSize = 512;
constexpr double kSettlingSeconds = 0.1; // well past the 20 ms ramps
} // namespace

EngineProbe::EngineProbe (const EngineSettings& settings, double sampleRate)
{
    // Bypass and mono sum are not part of EngineSettings and are held at zero.
    const std::pair<const char*, float> values[] = {
        { ids::cutoff, settings.cutoffHz },
        { ids::resonance, settings.resonance },
        { ids::envelopeAmount, settings.envelopeAmount },
        { ids::threshold, settings.thresholdDb },
        { ids::outputLevel, settings.outputLevelDb },
        { ids::bypass, 0.0f },
        { ids::monoSum, 0.0f },
        { ids::saturation, settings.saturation ? 1.0f : 0.0f },
        { ids::bit12, settings.bit12 ? 1.0f : 0.0f },
        { ids::noise, settings.noise ? 1.0f : 0.0f },
    };
    for (const auto& [id, value] : values)
        offline::setParameter (processor, id, value);
    offline::prepare (processor, sampleRate, kMaximumBlockSize, 1);

    std::vector<float> silence (static_cast<size_t> (kSettlingSeconds * sampleRate), 0.0f);
    process (silence, kMaximumBlockSize);
}

void EngineProbe::process (float* samples, int numSamples)
{
    // The buffer refers to the caller's memory, so the result replaces the input. Nothing is split
    // here: numSamples must not exceed the prepared 512.
    float* channels[] = { samples };
    juce::AudioBuffer<float> buffer (channels, 1, numSamples);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

void EngineProbe::process (std::vector<float>& samples, int blockSize)
{
    float* channels[] = { samples.data() };
    juce::AudioBuffer<float> audio (channels, 1, static_cast<int> (samples.size()));
    // The clamp keeps blocks within the prepared size: 0 becomes 1, 4096 becomes 512.
    offline::processInBlocks (processor, audio, std::clamp (blockSize, 1, kMaximumBlockSize));
}
} // namespace crvd::plots
