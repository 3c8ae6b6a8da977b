#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
using testsupport::ProcessorHarness;
using testsupport::ScopedAllocationCount;

TEST (AllocationCounter, SeesHeapAllocations)
{
    std::size_t counted = 0;
    {
        ScopedAllocationCount scope;
        std::vector<int> v (100); // through operator new
        juce::HeapBlock<float> block (64); // through malloc
        counted = scope.allocations();
        EXPECT_EQ (v.size() + (block != nullptr ? 1 : 0), 101u);
    }
    EXPECT_EQ (counted, 2u);
}

// Every switch combination, mono and stereo, block sizes 1 to 4096, with the envelope firing and
// the smoothers ramping: processBlock never touches the heap.
TEST (RealtimeSafety, ProcessBlockNeverAllocates)
{
    const char* switches[] = { "bypass", "bit12", "monoSum", "saturation", "noise" };
    const int blockSizes[] = { 1, 7, 64, 512, 4096 };

    for (int channels : { 1, 2 })
        for (int combination = 0; combination < 32; ++combination)
        {
            ProcessorHarness h;
            for (int s = 0; s < 5; ++s)
                h.set (switches[s], (combination >> s) & 1 ? 1.0f : 0.0f);
            h.prepare (44100.0, 4096, channels);

            juce::AudioBuffer<float> buffer (channels, 4096);
            juce::MidiBuffer midi;
            int position = 0;
            for (int round = 0; round < 3; ++round)
                for (int blockSize : blockSizes)
                {
                    buffer.setSize (channels, blockSize, false, false, true);
                    for (int c = 0; c < channels; ++c)
                        for (int k = 0; k < blockSize; ++k, ++position)
                            buffer.setSample (c, k, (position / 3000) % 2 ? 0.6f * std::sin (0.03f * float (position)) : 0.0f);
                    h.set ("cutoff", 200.0f + 100.0f * float (round * 5 + blockSize % 13));

                    ScopedAllocationCount scope;
                    h.processor->processBlock (buffer, midi);
                    ASSERT_EQ (scope.allocations(), 0u)
                        << "channels " << channels << " switches " << combination << " block " << blockSize;
                }
        }
}

TEST (RealtimeSafety, PrepareAndReleaseKeepTheTableInPlace)
{
    ProcessorHarness h;
    h.prepare (48000.0, 512);
    ScopedAllocationCount scope;
    h.processor->releaseResources();
    EXPECT_EQ (scope.allocations(), 0u);
}
} // namespace
