#pragma once

#include "source/processor/CorvidAudioProcessor.h"
#include "source/processor/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace testsupport
{
// Drives a processor the way a host does: parameters through the parameter objects, then
// prepare, then blocks of audio.
struct ProcessorHarness
{
    std::unique_ptr<crvd::CorvidAudioProcessor> processor = std::make_unique<crvd::CorvidAudioProcessor>();

    juce::RangedAudioParameter& parameter (const char* id) const
    {
        auto* p = processor->parameters.getParameter (id);
        jassert (p != nullptr);
        return *p;
    }

    // Sets a parameter in its own units (Hz, dB, 0/1), as a host automating it would.
    void set (const char* id, float value) const
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    float get (const char* id) const { return processor->parameters.getRawParameterValue (id)->load(); }

    // Every colouring stage and the envelope off: the chain is then linear.
    void makeLinear() const
    {
        set ("saturation", 0.0f);
        set ("bit12", 0.0f);
        set ("noise", 0.0f);
        set ("envelopeAmount", 0.0f);
    }

    void prepare (double sampleRate, int blockSize = 512, int channels = 2) const
    {
        const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        processor->setBusesLayout (layout);
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
    }

    void process (juce::AudioBuffer<float>& buffer) const
    {
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }

    // Processes per-channel signals in blocks of the given length and returns the output.
    std::vector<std::vector<float>> run (const std::vector<std::vector<float>>& input, int blockSize) const
    {
        const int numChannels = static_cast<int> (input.size());
        const int length = static_cast<int> (input[0].size());
        std::vector<std::vector<float>> output (input);
        juce::AudioBuffer<float> buffer (numChannels, blockSize);
        for (int start = 0; start < length; start += blockSize)
        {
            const int n = std::min (blockSize, length - start);
            buffer.setSize (numChannels, n, false, false, true);
            for (int c = 0; c < numChannels; ++c)
                buffer.copyFrom (c, 0, input[static_cast<size_t> (c)].data() + start, n);
            process (buffer);
            for (int c = 0; c < numChannels; ++c)
                std::copy_n (buffer.getReadPointer (c), n, output[static_cast<size_t> (c)].data() + start);
        }
        return output;
    }
};
} // namespace testsupport
