/*
 * Times audio blocks through either the Corvid processor or JUCE's ladder filter. processBlocks
 * picks the engine from the scenario; runCorvid and runLadder set it up and hand a closure for one
 * block to warmUpThenTime, which lets the engine settle before the timed loop begins. Both
 * closures refill one buffer from the looped input and process it in place, so the copy is part of
 * both figures.
 */
#include "Engines.h"

#include "BenchmarkSignal.h"

#include "source/processor/CorvidAudioProcessor.h"
#include "tools/offline-host/OfflineHost.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>

namespace bench
{
namespace
{
constexpr float kLadderCutoff = 500.0f; // Corvid's default cutoff
constexpr float kLadderResonance = 0.1f;
constexpr int kWarmUpBlocks = 200; // about two seconds at 512: smoothers settled, envelope cycling

// Cutoffs for the per-block case: an exponential sweep from 200 Hz to 5 kHz and back, so that
// every block asks for a new value.
const std::array<float, 64>& cutoffSweep()
{
    // Built on the first call, which the runners make before the timed loop, so std::pow stays out
    // of the measurement.
    static const auto sweep = []
    {
        std::array<float, 64> values {};
        for (std::size_t i = 0; i < values.size(); ++i)
        {
            // t rises from 0 to 1 and falls again: i = 0 gives 200 Hz, i = 16 gives t = 0.5 and
            // 1000 Hz, i = 32 gives 5000 Hz and i = 63 about 221 Hz, so wrapping round to the
            // start is a small step.
            const float t = 1.0f - std::abs (2.0f * static_cast<float> (i) / static_cast<float> (values.size()) - 1.0f);
            values[i] = 200.0f * std::pow (25.0f, t);
        }
        return values;
    }();
    return sweep;
}

// Blocks enough for the engine to settle, then one block per timed iteration.
template <typename ProcessOne>
void warmUpThenTime (benchmark::State& state, juce::AudioBuffer<float>& block, ProcessOne& processOne)
{
    for (int i = 0; i < kWarmUpBlocks; ++i)
        processOne();

    for (auto _ : state)
    {
        processOne();
        // Makes the output count as used, so that the compiler cannot drop the processing as dead
        // work.
        benchmark::DoNotOptimize (block.getWritePointer (0));
        benchmark::ClobberMemory();
    }
}

void runCorvid (benchmark::State& state, const Scenario& scenario, int blockSize, bool cutoffPerBlock)
{
    crvd::CorvidAudioProcessor processor;
    for (const auto& setting : scenario.settings)
        crvd::offline::setParameter (processor, setting.id, setting.value);
    crvd::offline::prepare (processor, kSampleRate, blockSize, kNumChannels);

    juce::AudioBuffer<float> block (kNumChannels, blockSize);
    juce::MidiBuffer midi;
    LoopedInput input;
    auto* cutoff = processor.parameters.getParameter ("cutoff");
    const auto& sweep = cutoffSweep();
    std::size_t sweepIndex = 0;
    auto processOne = [&]
    {
        input.next (block, blockSize);
        if (cutoffPerBlock)
        {
            // The parameter takes a normalised value, so the sweep's hertz go through
            // convertTo0to1; this cost is timed with the block.
            cutoff->setValueNotifyingHost (cutoff->convertTo0to1 (sweep[sweepIndex]));
            sweepIndex = (sweepIndex + 1) % sweep.size();
        }
        processor.processBlock (block, midi);
    };
    warmUpThenTime (state, block, processOne);
}

void runLadder (benchmark::State& state, bool cutoffPerBlock, int blockSize)
{
    juce::dsp::LadderFilter<float> filter;
    filter.setMode (juce::dsp::LadderFilterMode::LPF24);
    filter.prepare ({ kSampleRate, static_cast<juce::uint32> (blockSize), static_cast<juce::uint32> (kNumChannels) });
    filter.setCutoffFrequencyHz (kLadderCutoff);
    filter.setResonance (kLadderResonance);
    filter.setDrive (1.0f);

    juce::AudioBuffer<float> block (kNumChannels, blockSize);
    LoopedInput input;
    const auto& sweep = cutoffSweep();
    std::size_t sweepIndex = 0;
    auto processOne = [&]
    {
        // Fresh input is needed because the filter overwrites the block; otherwise it would filter
        // its own output again.
        input.next (block, blockSize);
        if (cutoffPerBlock)
        {
            filter.setCutoffFrequencyHz (sweep[sweepIndex]);
            sweepIndex = (sweepIndex + 1) % sweep.size();
        }
        juce::dsp::AudioBlock<float> audio (block);
        filter.process (juce::dsp::ProcessContextReplacing<float> (audio));
    };

    warmUpThenTime (state, block, processOne);
}
} // namespace

void processBlocks (benchmark::State& state, const Scenario& scenario, int blockSize)
{
    switch (scenario.engine)
    {
        case Engine::corvid: runCorvid (state, scenario, blockSize, false); break;
        case Engine::corvidCutoffPerBlock: runCorvid (state, scenario, blockSize, true); break;
        case Engine::ladderFixedCutoff: runLadder (state, false, blockSize); break;
        case Engine::ladderCutoffPerBlock: runLadder (state, true, blockSize); break;
    }
    // An item is one sample of one channel: 512 stereo frames make 1024 items per iteration.
    // Warm-up blocks are not counted.
    state.SetItemsProcessed (state.iterations() * blockSize * kNumChannels);
}
} // namespace bench
