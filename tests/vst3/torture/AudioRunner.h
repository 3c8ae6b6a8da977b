#pragma once

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <cstddef>
#include <random>
#include <vector>

namespace torture
{
enum class Input
{
    silence,
    noise // uniform white noise at full scale
};

// What one process() call did, as the host sees it.
struct BlockReport
{
    Steinberg::tresult result = Steinberg::kResultFalse;
    // Heap allocations of the calling thread inside process(), less those the framework's VST3
    // wrapper makes around any block (see wrapperAllocationsPerBlock): what the plug-in's own
    // processing allocated. Signed, so that a wrong baseline shows as well.
    long long allocations = 0;
    std::size_t badSamples = 0; // output samples that are NaN, infinite or subnormal
};

// The allocations the framework's VST3 wrapper makes in every process() call that carries audio,
// before it hands the block to the processor (JUCE 7.0.5 copied each input bus's channel map, a
// std::vector, in ClientBufferMapperData::setUpInputChannels; patches/juce/0001 ends that).
// Measured, not assumed: blocks processed under the host bypass, which the wrapper handles without
// calling processBlock. Measure once on the host's main thread before any audio thread starts.
long long wrapperAllocationsPerBlock (int numChannels);

// A host's audio side for one instance: its buffers are allocated up front, so that everything
// process() allocates is the plug-in's. Each call counts the allocations made inside process() on
// the calling thread and checks every output sample.
class AudioRunner
{
public:
    AudioRunner (Steinberg::Vst::IAudioProcessor& processor, int numChannels, int capacity, unsigned seed = 1);

    // With a given baseline instead of the measured one (0 counts every allocation).
    AudioRunner (Steinberg::Vst::IAudioProcessor& processor, int numChannels, int capacity, unsigned seed,
                 long long wrapperAllocations);

    // One block of `numSamples` (at most the capacity) with the optional automation.
    BlockReport process (int numSamples, Input input, Steinberg::Vst::IParameterChanges* changes = nullptr);

    // Runs `numBlocks` blocks; the report adds up their allocations and bad samples and keeps the
    // first result that was not kResultTrue.
    BlockReport run (int numBlocks, int blockSize, Input input);

    const std::vector<float>& output (int channel) const { return outputs[static_cast<std::size_t> (channel)]; }

private:
    Steinberg::Vst::IAudioProcessor& processor;
    long long wrapperBaseline;
    std::vector<std::vector<float>> inputs, outputs;
    std::vector<float*> inputPointers, outputPointers;
    std::minstd_rand random;
};

// True for a sample a host may pass on: finite and, unless zero, normal.
bool isSoundSample (float x);
} // namespace torture
