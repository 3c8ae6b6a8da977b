/*
 * Times the processor restoring a state stuffed with unknown attributes and saving it again, over
 * growing sizes. The state is built by hand before the timed loop, and one processor and one
 * output block serve all iterations of a run.
 */
#include "StateRoundTrip.h"

#include "source/processor/CorvidAudioProcessor.h"

#include <cstdint>
#include <string>

namespace bench
{
namespace
{
std::string stateWithForeignAttributes (std::int64_t count)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Corvid";
    for (std::int64_t i = 0; i < count; ++i)
        text += " a" + std::to_string (i) + "=\"1\"";
    text += "><PARAM id=\"cutoff\" value=\"1000.0\"/></Corvid>";

    // The layout JUCE uses for XML in a binary state: a marker, the text's length as four bytes,
    // lowest first, then the text and a zero that the length leaves out. A length of 1000 is
    // stored as E8 03 00 00.
    std::string block = "VC2!";
    for (int i = 0; i < 4; ++i)
        block += static_cast<char> (text.size() >> (8 * i));
    return block + text + '\0';
}

void restoreAndSave (benchmark::State& state)
{
    const auto block = stateWithForeignAttributes (state.range (0));
    crvd::CorvidAudioProcessor processor;
    juce::MemoryBlock saved;
    for (auto _ : state)
    {
        if (! processor.restoreStateInformation (block.data(), static_cast<int> (block.size())))
            state.SkipWithError ("the state was refused");
        processor.getStateInformation (saved);
        benchmark::DoNotOptimize (saved.getData());
    }
    state.SetBytesProcessed (state.iterations() * static_cast<std::int64_t> (block.size()));
    // The fit is against bytes, not attributes: 1,000 attributes make about 9 kB and 128,000 about
    // 1.4 MB.
    state.SetComplexityN (static_cast<std::int64_t> (block.size()));
}
} // namespace

void registerStateRoundTripBenchmarks()
{
    benchmark::RegisterBenchmark ("state/restore-and-save", restoreAndSave)
        ->RangeMultiplier (4)
        ->Range (1000, 128000)
        ->Unit (benchmark::kMillisecond)
        ->Complexity (benchmark::oN);
}
} // namespace bench
