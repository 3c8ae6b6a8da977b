#include "FuzzedProcessor.h"

#include "FuzzCheck.h"

#include "source/update/UpdateSettings.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#if CORVID_FUZZING_ENGINE
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fuzztargets
{
namespace
{
#if CORVID_FUZZING_ENGINE
// The thread count from /proc/self/stat (field 20, the comm field before it in parentheses). It
// allocates nothing, so however often it is polled, the heap, and with it every address a
// fixed-seed run compares and mutates with, stays the same.
long threadsOfThisProcess()
{
    char text[1024];
    const int file = ::open ("/proc/self/stat", O_RDONLY);
    require (file >= 0, "/proc/self/stat opens");
    const auto length = ::read (file, text, sizeof (text) - 1);
    ::close (file);
    require (length > 0, "/proc/self/stat reads");
    text[length] = '\0';

    const char* field = std::strrchr (text, ')');
    require (field != nullptr, "/proc/self/stat holds the command name in parentheses");
    for (int i = 2; i < 20 && field != nullptr; ++i) // the ')' ends field 2
        field = std::strchr (field + 1, ' ');
    require (field != nullptr, "/proc/self/stat holds the thread count");
    return std::strtol (field + 1, nullptr, 10);
}

// libFuzzer counts the coverage of every thread. Each processor's update-check worker wakes 2 s
// after it starts and ends (the feed address is empty here); left to run, that would land on
// whichever input runs at that moment and steer a fixed-seed run differently each time.
void waitForThreadsStartedSince (long threadsBefore)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (30);
    while (threadsOfThisProcess() > threadsBefore)
    {
        require (std::chrono::steady_clock::now() < deadline, "the processors' update-check workers end");
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
}
#endif

struct Processors
{
    Processors()
    {
#if CORVID_FUZZING_ENGINE
        const auto threadsBefore = threadsOfThisProcess();
#endif
        crvd::replaceFeedBaseAddressForNewWorkers ({});
        fuzzed = std::make_unique<crvd::CorvidAudioProcessor>();
        checker = std::make_unique<crvd::CorvidAudioProcessor>();
        defaults = savedState (*fuzzed);
#if CORVID_FUZZING_ENGINE
        waitForThreadsStartedSince (threadsBefore);
#endif
    }

    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<crvd::CorvidAudioProcessor> fuzzed, checker;
    std::string defaults; // a fresh processor's state block
};

std::unique_ptr<Processors>& processorsHolder()
{
    static std::unique_ptr<Processors> holder;
    return holder;
}

Processors& processors()
{
    auto& holder = processorsHolder();
    if (holder == nullptr)
    {
        holder = std::make_unique<Processors>();
        // Registered after the framework's own statics came to be, so it runs before they go:
        // a fuzzing run ends through exit().
        std::atexit (releaseFuzzedProcessors);
    }
    return *holder;
}
} // namespace

void releaseFuzzedProcessors() { processorsHolder().reset(); }

crvd::CorvidAudioProcessor& fuzzedProcessor() { return *processors().fuzzed; }

void resetToDefaults (crvd::CorvidAudioProcessor& processor)
{
    // The whole tree goes back, not only the values: what one input left in it (entries of its
    // own, entries without a value) must not carry into the next.
    const auto& defaults = processors().defaults;
    processor.setStateInformation (defaults.data(), static_cast<int> (defaults.size()));
    for (auto* parameter : processor.getParameters())
        require (parameter->getValue() == parameter->getDefaultValue(), "the defaults come back");
}

std::string savedState (crvd::CorvidAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

bool restoreState (crvd::CorvidAudioProcessor& processor, const void* data, std::size_t size)
{
    return processor.restoreStateInformation (data, static_cast<int> (size));
}

void requireSoundParameters (crvd::CorvidAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        const auto normalised = parameter->getValue();
        require (std::isfinite (normalised) && normalised >= 0.0f && normalised <= 1.0f,
                 "every parameter holds a finite value inside its range");
    }

    // The saved state restores the same values elsewhere: a restore leaves one valued entry per
    // parameter in the tree, whatever the block held.
    auto& checker = *processors().checker;
    resetToDefaults (checker);
    const auto state = savedState (processor);
    require (restoreState (checker, state.data(), state.size()), "a saved state is taken");
    const auto& ours = processor.getParameters();
    const auto& theirs = checker.getParameters();
    for (int i = 0; i < ours.size(); ++i)
        if (ours[i]->getValue() != theirs[i]->getValue())
        {
            std::fprintf (stderr, "parameter %d: %f here, %f after a restore elsewhere, of\n%s\n", i,
                          ours[i]->getValue(), theirs[i]->getValue(),
                          state.c_str() + std::min<std::size_t> (8, state.size()));
            require (false, "a saved state restores the same values in another processor");
        }
}
} // namespace fuzztargets
