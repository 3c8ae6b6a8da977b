/*
 * Feeds blocks of noise or silence to a VST3 processor and reports the result code, the heap
 * allocations and the unusable output samples of each block. The allocation figure is what was
 * counted during the call less a baseline, which is measured once per channel count by running a
 * bypassed instance through this same runner. That measurement passes its own baseline of 0, so
 * the constructor that looks the baseline up must not be used inside it.
 */
#include "AudioRunner.h"

#include "support/AllocationCounter.h"
#include "vst3/host/AudioBlock.h"
#include "vst3/host/ParameterChanges.h"
#include "vst3/host/ParameterId.h"
#include "vst3/host/TestModule.h"

#include <map>
#include <mutex>
#include <stdexcept>

#include <algorithm>
#include <cmath>

namespace torture
{
using namespace Steinberg;

// isnormal is false for zero, so zero is let through separately. A subnormal such as 1e-40f is
// finite but still fails.
bool isSoundSample (float x) { return std::isfinite (x) && (x == 0.0f || std::isnormal (x)); }

namespace
{
std::size_t countedProcess (Vst::IAudioProcessor& processor, Vst::ProcessData& data, tresult& result)
{
    // The counting scope holds nothing but the process call, so filling the buffers and checking
    // the output are not counted.
    testsupport::ScopedAllocationCount count;
    result = processor.process (data);
    return count.allocations();
}

long long measureWrapperAllocations (int numChannels)
{
    std::string error;
    auto instance = vst3host::createInstance (error);
    if (instance == nullptr || ! instance->prepare (48000.0, 256, numChannels))
        return -1;
    // The bypass has to be on before the first counted block, or the plug-in's own processing
    // would enter the baseline.
    instance->flushParameters ({ { vst3host::kHostBypassId, 1.0 } });

    // The explicit baseline of 0 yields raw counts. The shorter constructor would call
    // wrapperAllocationsPerBlock again while its mutex is held by this thread.
    AudioRunner runner (instance->processor(), numChannels, 256, 0, 0);
    long long perBlock = -1;
    for (int block = 0; block < 16; ++block)
    {
        // Alternating a full block with one of 17 samples shows whether the count depends on block
        // length; if it does, the measurement fails with -1.
        const auto report = runner.process (block % 2 == 0 ? 256 : 17, Input::noise);
        // Every bypassed block must cost the same, or there is no baseline to speak of.
        if (report.result != kResultTrue || (perBlock >= 0 && report.allocations != perBlock))
            return -1;
        perBlock = report.allocations;
    }
    return perBlock;
}
} // namespace

long long wrapperAllocationsPerBlock (int numChannels)
{
    static std::mutex mutex;
    static std::map<int, long long> measured;
    // Held during the measurement too, so a second caller waits for the result instead of
    // measuring again. A failed -1 is stored like any other value and is not retried.
    const std::lock_guard<std::mutex> lock (mutex);
    auto found = measured.find (numChannels);
    if (found == measured.end())
        found = measured.emplace (numChannels, measureWrapperAllocations (numChannels)).first;
    return found->second;
}

AudioRunner::AudioRunner (Vst::IAudioProcessor& processorIn, int numChannels, int capacity, unsigned seed)
    : AudioRunner (processorIn, numChannels, capacity, seed, wrapperAllocationsPerBlock (numChannels))
{
    if (wrapperBaseline < 0)
        throw std::runtime_error ("the wrapper's allocations per block could not be measured");
}

AudioRunner::AudioRunner (Vst::IAudioProcessor& processorIn, int numChannels, int capacity, unsigned seed,
                          long long wrapperAllocations)
    : processor (processorIn),
      wrapperBaseline (wrapperAllocations),
      inputs (static_cast<std::size_t> (numChannels), std::vector<float> (static_cast<std::size_t> (capacity))),
      outputs (inputs),
      random (seed)
{
    // These pointers are taken once and handed out for every block, so the channel vectors must
    // never be resized afterwards.
    for (std::size_t c = 0; c < inputs.size(); ++c)
    {
        inputPointers.push_back (inputs[c].data());
        outputPointers.push_back (outputs[c].data());
    }
}

BlockReport AudioRunner::process (int numSamples, Input input, Vst::IParameterChanges* changes)
{
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    for (auto& channel : inputs)
        for (int k = 0; k < numSamples; ++k)
            channel[static_cast<std::size_t> (k)] = input == Input::noise ? noise (random) : 0.0f;
    // A sentinel in every output sample: a plug-in that leaves the output unwritten shows.
    for (auto& channel : outputs)
        std::fill (channel.begin(), channel.begin() + numSamples, std::nanf (""));

    vst3host::AudioBlock block (inputPointers.data(), outputPointers.data(), static_cast<int> (inputs.size()),
                                numSamples, changes);
    BlockReport report;
    const auto counted = countedProcess (processor, block.data, report.result);
    // With 3 allocations counted and a baseline of 1 the report says 2; with 1 counted and a
    // baseline of 2 it says -1.
    report.allocations = static_cast<long long> (counted) - wrapperBaseline;

    // Samples still holding the NaN sentinel count as bad: two untouched channels of 256 samples
    // give 512.
    for (const auto& channel : outputs)
        for (int k = 0; k < numSamples; ++k)
            if (! isSoundSample (channel[static_cast<std::size_t> (k)]))
                ++report.badSamples;
    return report;
}

BlockReport AudioRunner::run (int numBlocks, int blockSize, Input input)
{
    BlockReport total;
    total.result = kResultTrue;
    for (int b = 0; b < numBlocks; ++b)
    {
        const auto report = process (blockSize, input);
        // Keeps the first failure while later blocks still run and add to the totals. With zero
        // blocks the result stays kResultTrue.
        if (total.result == kResultTrue)
            total.result = report.result;
        total.allocations += report.allocations;
        total.badSamples += report.badSamples;
    }
    return total;
}
} // namespace torture
