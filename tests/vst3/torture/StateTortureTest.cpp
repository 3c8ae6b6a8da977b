// State under strain: random parameter values saved and restored byte for byte, and state set
// from a background thread while the editor opens on the host's UI thread.

#include "EditorHost.h"
#include "TortureSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace torture;
using namespace Steinberg;

// An instance whose parameters the host has set through automation with one process() call.
std::unique_ptr<vst3host::PluginInstance> instanceHolding (const Automation& values)
{
    // A failed creation is passed on as null, so each caller has to assert on the result. The
    // checks in here are EXPECTs because gtest's ASSERT macros only compile in functions that
    // return void.
    auto instance = newInstance();
    if (instance != nullptr)
    {
        EXPECT_TRUE (instance->prepare (44100.0, 64, 2));
        AudioRunner runner (instance->processor(), 2, 64);
        const auto changes = changesFor (values);
        const auto report = runner.process (64, Input::noise, changes.get());
        EXPECT_EQ (report.allocations, 0);
    }
    return instance;
}

TEST (Vst3StateTortureTest, RandomValuesRestoreByteForByteAndWithinATenth)
{
    // The fixed seed makes each run repeat the same 25 rounds, so a failing round number can be
    // reproduced.
    std::mt19937 random (2024);
    auto restored = newInstance(); // one instance takes every state in turn, as a host switching projects
    ASSERT_NE (restored, nullptr);

    for (int round = 0; round < 25; ++round)
    {
        SCOPED_TRACE (round);
        const auto values = randomAutomation (random);
        auto original = instanceHolding (values);
        ASSERT_NE (original, nullptr);
        const auto state = original->getState();
        const auto held = savedValues (*original);
        // Checked before the loop because at() throws on an identifier that the saved state lacks.
        ASSERT_EQ (held.size(), kParameterIds.size());
        for (const auto& [id, value] : values)
        {
            // savedValues() covers the processor's own parameters, so the host bypass is checked
            // further down, through the controller alone.
            if (id != vst3host::kHostBypassId)
            {
                // A switch sent 0.73 is expected at 1.0, while a continuous parameter sent 0.73
                // may come back anywhere from 0.63 to 0.83.
                EXPECT_NEAR (held.at (id), heldValue (id, value), 0.1) << "parameter " << id << " before saving";
            }
        }

        ASSERT_EQ (restored->setState (state), kResultTrue);
        EXPECT_EQ (restored->getState(), state) << "the state read back differs from the state set";

        const auto restoredValues = savedValues (*restored);
        for (const auto& [id, value] : values)
        {
            const auto expected = heldValue (id, value);
            EXPECT_NEAR (restored->controller().getParamNormalized (id), expected, 0.1)
                << "controller, parameter " << id;
            if (id != vst3host::kHostBypassId)
            {
                EXPECT_NEAR (restoredValues.at (id), expected, 0.1) << "processor, parameter " << id;
            }
        }
        // EXPECT lets a round report every wrong parameter. Later rounds are then skipped, since
        // they would reuse the same restored instance.
        if (HasFailure())
            return;
    }
}

TEST (Vst3StateTortureTest, StateSetFromABackgroundThreadWhileTheEditorOpens)
{
    std::string error;
    auto host = EditorHost::onPrivateDisplay (error);
    ASSERT_NE (host, nullptr) << error;

    std::mt19937 random (77);
    const auto first = instanceHolding (randomAutomation (random));
    const auto second = instanceHolding (randomAutomation (random));
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    const std::vector<std::vector<std::uint8_t>> states { first->getState(), second->getState() };
    // With equal states the swaps in the background would change nothing and the test would prove
    // little.
    ASSERT_NE (states[0], states[1]);

    auto instance = newInstance();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->prepare (48000.0, 256, 2));

    std::atomic<bool> stop { false };
    std::atomic<int> restores { 0 };
    std::thread background (
        [&]
        {
            // Even passes set the first state and odd passes the second. The thread ends after
            // 5000 restores or at the first check that sees the stop flag.
            for (int i = 0; i < 5000 && ! stop; ++i)
            {
                // A new stream for each pass, as reading moves a stream's position.
                vst3host::MemoryStream stream (states[static_cast<std::size_t> (i % 2)]);
                instance->component().setState (&stream);
                ++restores;
            }
        });

    // Only EXPECTs between here and join(): an ASSERT would return early, and destroying a thread
    // that is still joinable terminates the whole process.
    for (int opening = 0; opening < 6; ++opening)
    {
        SCOPED_TRACE (opening);
        EXPECT_TRUE (host->open (instance->controller(), error)) << error;
        host->pump (std::chrono::milliseconds (150));
        EXPECT_TRUE (host->close (error)) << error;
    }
    stop = true;
    // Once the thread is joined, no background restore can slip in between setState() and
    // getState() in the final loop.
    background.join();
    EXPECT_GT (restores.load(), 0);

    // Whatever was set last is what the instance holds, byte for byte.
    for (const auto& state : states)
    {
        ASSERT_EQ (instance->setState (state), kResultTrue);
        EXPECT_EQ (instance->getState(), state);
    }
}
} // namespace
