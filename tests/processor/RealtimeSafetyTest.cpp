#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"
#include "support/Sanitizers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cxxabi.h>
#include <dlfcn.h>
#include <mutex>
#include <pthread.h>
#include <shared_mutex>

namespace
{
// Calls of one kind on one thread, noted while a ScopedCount of them is alive.
struct ThreadCount
{
    bool counting = false;
    int taken = 0;

    void note() noexcept
    {
        if (counting)
            ++taken;
    }
};

thread_local ThreadCount guardsTaken; // function-local statics initialised
thread_local ThreadCount locksTaken;  // mutexes and read-write locks taken

class ScopedCount
{
public:
    explicit ScopedCount (ThreadCount& countToTake) : count (countToTake)
    {
        count.counting = true;
        count.taken = 0;
    }
    ~ScopedCount() { count.counting = false; }
    int taken() const { return count.taken; }

private:
    ThreadCount& count;
};

using GuardAcquire = int (*) (__cxxabiv1::__guard*);
} // namespace

// The C++ runtime's entry for a function-local static met for the first time, replaced in this
// executable to count the calls and passed on to the runtime's own. (Calls made after the guard
// is set never get here: the compiler tests the guard inline.)
namespace __cxxabiv1
{
extern "C" int __cxa_guard_acquire (__guard* guard)
{
    const auto runtimeAcquire = reinterpret_cast<GuardAcquire> (dlsym (RTLD_NEXT, "__cxa_guard_acquire"));
    guardsTaken.note();
    return runtimeAcquire (guard);
}
} // namespace __cxxabiv1

// Locks, counted the same way: mutexes (std::mutex, juce::CriticalSection, the locks of atomics
// that are not lock-free) and read-write locks, passed on to the C library's own. Under
// ThreadSanitizer, whose own versions of these must see every lock, nothing is counted.
#if ! CORVID_THREAD_SANITIZER
namespace
{
// Notes the lock and takes it with the definition this executable's replaces, looked up on first use.
template <typename Lock>
int countedLock (std::atomic<int (*) (Lock*)>& found, const char* name, Lock* lock) noexcept
{
    locksTaken.note();
    auto take = found.load (std::memory_order_relaxed);
    if (take == nullptr)
    {
        take = reinterpret_cast<int (*) (Lock*)> (dlsym (RTLD_NEXT, name));
        found.store (take, std::memory_order_relaxed);
    }
    return take (lock);
}

std::atomic<int (*) (pthread_mutex_t*)> mutexLock, mutexTryLock;
std::atomic<int (*) (pthread_rwlock_t*)> readLock, writeLock;
} // namespace

extern "C" int pthread_mutex_lock (pthread_mutex_t* m) { return countedLock (mutexLock, "pthread_mutex_lock", m); }
extern "C" int pthread_mutex_trylock (pthread_mutex_t* m)
{
    return countedLock (mutexTryLock, "pthread_mutex_trylock", m);
}
extern "C" int pthread_rwlock_rdlock (pthread_rwlock_t* l)
{
    return countedLock (readLock, "pthread_rwlock_rdlock", l);
}
extern "C" int pthread_rwlock_wrlock (pthread_rwlock_t* l)
{
    return countedLock (writeLock, "pthread_rwlock_wrlock", l);
}
constexpr bool kLocksAreCounted = true;
#else
constexpr bool kLocksAreCounted = false;
#endif

namespace
{
using testsupport::ProcessorHarness;
using testsupport::ScopedAllocationCount;

TEST (AllocationCounter, SeesHeapAllocations)
{
    std::size_t counted = 0;
    {
        ScopedAllocationCount scope;
        std::vector<int> v (100);          // through operator new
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
        ScopedCount scope (guardsTaken);
        static const auto firstUse = std::chrono::steady_clock::now(); // initialised at run time
        static_cast<void> (firstUse);
        counted = scope.taken();
    }
    EXPECT_EQ (counted, 1);
}

TEST (LockCounter, SeesMutexesAndReadWriteLocks)
{
    if (! kLocksAreCounted)
        GTEST_SKIP() << "ThreadSanitizer keeps the lock functions its own";
    int counted = 0;
    {
        std::mutex mutex;
        juce::CriticalSection section;
        std::shared_mutex shared;
        ScopedCount scope (locksTaken);
        {
            const std::lock_guard<std::mutex> lock (mutex);
        }
        {
            const juce::ScopedLock lock (section);
        }
        {
            const std::shared_lock<std::shared_mutex> lock (shared);
        }
        {
            const std::unique_lock<std::shared_mutex> lock (shared);
        }
        counted = scope.taken();
    }
    EXPECT_EQ (counted, 4);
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

            ScopedCount scope (guardsTaken);
            h.processor->processBlock (buffer, midi);
            ASSERT_EQ (scope.taken(), 0) << "channels " << channels << " block " << block;
        }
        EXPECT_TRUE (h.processor->envelopeRan.load()) << "the envelope lamp's flag was never published";
    }
}

// Every switch combination, mono and stereo, block sizes 1 to 4096, with the envelope firing (and
// published for the editor's lamp) and the smoothers ramping: processBlock never touches the heap
// and takes no lock.
TEST (RealtimeSafety, ProcessBlockNeitherAllocatesNorLocks)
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
            // Bursts of 3000 frames after as many of silence, each channel a little out of phase.
            int frame = 0, blocksPublishingAnEnvelope = 0;
            for (int round = 0; round < 3; ++round)
                for (int blockSize : blockSizes)
                {
                    buffer.setSize (channels, blockSize, false, false, true);
                    for (int k = 0; k < blockSize; ++k, ++frame)
                        for (int c = 0; c < channels; ++c)
                            buffer.setSample (
                                c, k, (frame / 3000) % 2 ? 0.6f * std::sin (0.03f * float (frame + 40 * c)) : 0.0f);
                    h.set ("cutoff", 200.0f + 100.0f * float (round * 5 + blockSize % 13));

                    ScopedAllocationCount allocationScope;
                    ScopedCount lockScope (locksTaken);
                    h.processor->processBlock (buffer, midi);
                    const auto allocations = allocationScope.allocations();
                    const int locks = lockScope.taken();
                    ASSERT_EQ (allocations, 0u)
                        << "channels " << channels << " switches " << combination << " block " << blockSize;
                    ASSERT_EQ (locks, 0) << "channels " << channels << " switches " << combination << " block "
                                         << blockSize;
                    blocksPublishingAnEnvelope += h.processor->envelopeRan.exchange (false) ? 1 : 0;
                }
            const bool bypassed = (combination & 1) != 0;
            EXPECT_EQ (blocksPublishingAnEnvelope > 0, ! bypassed)
                << "channels " << channels << " switches " << combination;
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
