/*
 * Sets up and runs a processor as a host would, for callers that have none. prepare() must come
 * before processChannels(), which does no preparation itself.
 */
#include "OfflineHost.h"

namespace crvd::offline
{
bool setParameter (CorvidAudioProcessor& processor, juce::StringRef id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    if (parameter == nullptr)
        return false;
    // Hosts pass values from 0 to 1, so the caller's units are converted first: in a linear range
    // of 0 to 200, 50 becomes 0.25.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    return true;
}

void prepare (juce::AudioProcessor& processor, double sampleRate, int maximumBlockSize, int numChannels,
              Rendering rendering)
{
    // Any channel count other than 1 gets stereo buses.
    const auto channels = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channels);
    layout.outputBuses.add (channels);
    processor.setBusesLayout (layout);
    // Set before prepareToPlay, so the processor can take the mode into account while preparing.
    if (rendering == Rendering::offline)
        processor.setNonRealtime (true);
    processor.setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    processor.prepareToPlay (sampleRate, maximumBlockSize);
}

std::vector<std::vector<float>> processChannels (juce::AudioProcessor& processor,
                                                 const std::vector<std::vector<float>>& input, int blockSize)
{
    // The buffer below points into this copy, so processing in place fills the result and leaves
    // the input unchanged.
    auto output = input;
    std::vector<float*> channels;
    for (auto& channel : output)
        channels.push_back (channel.data());
    const int length = output.empty() ? 0 : static_cast<int> (output[0].size());
    juce::AudioBuffer<float> audio (channels.data(), static_cast<int> (channels.size()), length);
    processInBlocks (processor, audio, blockSize);
    return output;
}
} // namespace crvd::offline
