// Parameters changed from a second thread while the audio thread processes: through the edit
// controller (which sets the plug-in's parameters with setValueNotifyingHost on the calling thread)
// and through the automation a host sends with each block.

#include "TortureSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace torture;
using namespace Steinberg;

TEST (Vst3ParameterThreadTortureTest, RandomValuesFromAnotherThreadWhileProcessing)
{
    auto instance = newInstance();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->prepare (48000.0, 256, 2));

    constexpr int kBlocks = 4000;
    std::atomic<bool> audioDone { false };
    BlockReport audio;
    audio.result = kResultTrue;

    AudioRunner runner (instance->processor(), 2, 256, 3);
    std::thread audioThread (
        [&]
        {
            std::mt19937 random (11);
            // Before playback the host flushes the automation state, without audio (processBlock does
            // not run). The first parameter change a thread hands the module makes the dynamic loader
            // allocate that thread's copy of the module's thread-local variables, once per thread;
            // this flush pays for it outside the counted blocks.
            instance->flushParameters (randomAutomation (random));
            for (int block = 0; block < kBlocks; ++block)
            {
                // Every fourth block also carries automation of its own, as a host playing it back.
                const auto changes = block % 4 == 0 ? changesFor (randomAutomation (random)) : nullptr;
                const auto report = runner.process (block % 3 == 0 ? 256 : 100,
                                                    block % 50 < 40 ? Input::noise : Input::silence, changes.get());
                if (audio.result == kResultTrue)
                    audio.result = report.result;
                audio.allocations += report.allocations;
                audio.badSamples += report.badSamples;
            }
            audioDone = true;
        });

    std::mt19937 random (5);
    std::uniform_int_distribution<std::size_t> which (0, kParameterIds.size() - 1);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    int changes = 0;
    while (! audioDone && changes < 200000)
    {
        instance->controller().setParamNormalized (kParameterIds[which (random)], unit (random));
        ++changes;
    }
    audioThread.join();

    EXPECT_EQ (audio.result, kResultTrue);
    EXPECT_EQ (audio.allocations, 0);
    EXPECT_EQ (audio.badSamples, 0u);
    EXPECT_GT (changes, 100) << "the parameter thread hardly ran alongside the audio thread";

    // Quiet again, the last values set from the controller are the ones the processor holds.
    const auto finalValues = randomAutomation (random, false);
    for (const auto& [id, value] : finalValues)
        instance->controller().setParamNormalized (id, value);
    const auto saved = savedValues (*instance);
    ASSERT_EQ (saved.size(), kParameterIds.size());
    for (const auto& [id, value] : finalValues)
        EXPECT_NEAR (saved.at (id), heldValue (id, value), 0.1) << "parameter " << id;

    // And its state restores into another instance byte for byte.
    auto restored = newInstance();
    ASSERT_NE (restored, nullptr);
    const auto state = instance->getState();
    ASSERT_EQ (restored->setState (state), kResultTrue);
    EXPECT_EQ (restored->getState(), state);
}
} // namespace
