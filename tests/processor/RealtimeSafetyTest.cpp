#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cxxabi.h>
#include <dlfcn.h>

namespace
{
thread_local bool countingGuards = false;
thread_local int guardsTaken = 0;

using GuardAcquire = int (*) (__cxxabiv1::__guard*);

// Counts, on the calling thread, the function-local statics initialised while it is alive.
class ScopedGuardCount
{
public:
    ScopedGuardCount() { countingGuards = true; guardsTaken = 0; }
    ~ScopedGuardCount() { countingGuards = false; }
    int guards() const { return guardsTaken; }
};
} // namespace

// The C++ runtime's entry for a function-local static met for the first time, replaced in this
// executable to count the calls and passed on to the runtime's own. (Calls made after the guard
// is set never get here: the compiler tests the guard inline.)
namespace __cxxabiv1
{
extern "C" int __cxa_guard_acquire (__guard* guard)
{
    const auto runtimeAcquire = reinterpret_cast<GuardAcquire> (dlsym (RTLD_NEXT, "__cxa_guard_acquire"));
    if (countingGuards)
        ++guardsTaken;
    return runtimeAcquire (guard);
}
} // namespace __cxxabiv1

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

TEST (GuardCounter, SeesAStaticInitialisedOnFirstUse)
{
    int counted = 0;
    {
        ScopedGuardCount scope;
        static const auto firstUse = std::chrono::steady_clock::now(); // initialised at run time
        static_cast<void> (firstUse);
        counted = scope.guards();
    }
    EXPECT_EQ (counted, 1);
}

// A static met for the first time takes the runtime's guard, which waits while another thread
// initialises it: whatever processBlock needs (the instruction set among it) is decided before
// audio starts. CTest runs each test in a process of its own, and this one comes before the other
// processing tests, so these blocks are the process's first.
TEST (RealtimeSafety, ProcessBlockInitialisesNoStatics)
{
    for (int channels : { 2, 1 })
    {
        ProcessorHarness h;
        h.prepare (44100.0, 512, channels);
        juce::AudioBuffer<float> buffer (channels, 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < 20; ++block)
        {
            for (int c = 0; c < channels; ++c)
                for (int k = 0; k < 512; ++k)
                    buffer.setSample (c, k, block > 10 ? 0.6f * std::sin (0.03f * float (k)) : 0.0f);
            h.set ("cutoff", 300.0f + 50.0f * float (block));

            ScopedGuardCount scope;
            h.processor->processBlock (buffer, midi);
            ASSERT_EQ (scope.guards(), 0) << "channels " << channels << " block " << block;
        }
    }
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
