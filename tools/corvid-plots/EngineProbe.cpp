#include "EngineProbe.h"

#include "source/processor/ParameterIds.h"

#include <algorithm>

namespace crvd::plots
{
namespace
{
constexpr int kMaximumBlockSize = 512;
constexpr double kSettlingSeconds = 0.1; // well past the 20 ms ramps
} // namespace

EngineProbe::EngineProbe (const EngineSettings& settings, double sampleRate)
{
    set (ids::cutoff, settings.cutoffHz);
    set (ids::resonance, settings.resonance);
    set (ids::envelopeAmount, settings.envelopeAmount);
    set (ids::threshold, settings.thresholdDb);
    set (ids::outputLevel, settings.outputLevelDb);
    set (ids::bypass, 0.0f);
    set (ids::monoSum, 0.0f);
    set (ids::saturation, settings.saturation ? 1.0f : 0.0f);
    set (ids::bit12, settings.bit12 ? 1.0f : 0.0f);
    set (ids::noise, settings.noise ? 1.0f : 0.0f);

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::mono());
    processor.setBusesLayout (layout);
    processor.setRateAndBufferSizeDetails (sampleRate, kMaximumBlockSize);
    processor.prepareToPlay (sampleRate, kMaximumBlockSize);

    std::vector<float> silence (static_cast<size_t> (kSettlingSeconds * sampleRate), 0.0f);
    process (silence, kMaximumBlockSize);
}

void EngineProbe::set (const char* id, float value)
{
    if (auto* parameter = processor.parameters.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void EngineProbe::process (float* samples, int numSamples)
{
    float* channels[] = { samples };
    juce::AudioBuffer<float> buffer (channels, 1, numSamples);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

void EngineProbe::process (std::vector<float>& samples, int blockSize)
{
    const int length = static_cast<int> (samples.size());
    blockSize = std::clamp (blockSize, 1, kMaximumBlockSize);
    for (int start = 0; start < length; start += blockSize)
        process (samples.data() + start, std::min (blockSize, length - start));
}
} // namespace crvd::plots
