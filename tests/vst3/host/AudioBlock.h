#pragma once

#include <pluginterfaces/vst/ivstaudioprocessor.h>

namespace vst3host
{
// What a host hands process() for one realtime block of 32-bit audio on the main bus each way:
// the two bus buffers and the ProcessData pointing at them, which therefore stay where they are.
struct AudioBlock
{
    AudioBlock (float** inputs, float** outputs, int numChannels, int numSamples,
                Steinberg::Vst::IParameterChanges* changes)
    {
        inputBus.numChannels = numChannels;
        inputBus.channelBuffers32 = inputs;
        outputBus.numChannels = numChannels;
        outputBus.channelBuffers32 = outputs;

        data.processMode = Steinberg::Vst::kRealtime;
        data.symbolicSampleSize = Steinberg::Vst::kSample32;
        data.numSamples = numSamples;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inputBus;
        data.outputs = &outputBus;
        data.inputParameterChanges = changes;
    }

    AudioBlock (const AudioBlock&) = delete;
    AudioBlock& operator= (const AudioBlock&) = delete;

    Steinberg::Vst::AudioBusBuffers inputBus {}, outputBus {};
    Steinberg::Vst::ProcessData data {};
};
} // namespace vst3host
