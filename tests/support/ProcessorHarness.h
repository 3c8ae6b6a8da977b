#pragma once

#include "source/processor/CorvidAudioProcessor.h"
#include "source/processor/parameters/ParameterIds.h"
#include "tools/offline-host/OfflineHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace testsupport
{
// Drives a processor the way a host does (tools/offline-host): parameters through the parameter
// objects, then prepare, then blocks of audio.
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
        [[maybe_unused]] const bool known = crvd::offline::setParameter (*processor, id, value);
        jassert (known);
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
        crvd::offline::prepare (*processor, sampleRate, blockSize, channels);
    }

    void process (juce::AudioBuffer<float>& buffer) const
    {
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }

    // Processes per-channel signals in blocks of the given length and returns the output.
    std::vector<std::vector<float>> run (const std::vector<std::vector<float>>& input, int blockSize) const
    {
        return crvd::offline::processChannels (*processor, input, blockSize);
    }
};
} // namespace testsupport
