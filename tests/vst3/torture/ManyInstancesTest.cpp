// Many instances created and destroyed in one process, as a host loading and closing projects does:
// each has its own update-check worker, which must start and end with it.

#include "EditorHost.h"
#include "TortureSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace torture;
using namespace Steinberg;

// Creates `count` instances together, lets each process a little (some with their editor open),
// keeps them for `lifetime`, then destroys them all.
void roundOfInstances (int count, std::chrono::milliseconds lifetime, EditorHost* host)
{
    std::vector<std::unique_ptr<vst3host::PluginInstance>> instances;
    for (int i = 0; i < count; ++i)
    {
        instances.push_back (newInstance());
        ASSERT_NE (instances.back(), nullptr);
        ASSERT_TRUE (instances.back()->prepare (i % 2 == 0 ? 44100.0 : 48000.0, 256, 1 + i % 2));
        AudioRunner runner (instances.back()->processor(), 1 + i % 2, 256, static_cast<unsigned> (i));
        const auto report = runner.run (4, 256, Input::noise);
        EXPECT_TRUE (isCleanRun (report));
    }

    std::string error;
    if (host != nullptr)
        for (int i = 0; i < count; i += 8)
        {
            EXPECT_TRUE (host->open (instances[static_cast<std::size_t> (i)]->controller(), error)) << error;
            host->pump (std::chrono::milliseconds (30));
            EXPECT_TRUE (host->close (error)) << error;
        }

    std::this_thread::sleep_for (lifetime);
    instances.clear();
}

TEST (Vst3ManyInstancesTortureTest, CreatedAndDestroyedTogetherLeaveNoThreadBehind)
{
    std::string error;
    auto host = EditorHost::onPrivateDisplay (error);
    ASSERT_NE (host, nullptr) << error;

    // The first round starts the module's own lasting threads; after it the count must hold.
    roundOfInstances (4, std::chrono::milliseconds (0), host.get());
    if (HasFatalFailure())
        return;
    host->pump (std::chrono::milliseconds (100));
    const auto settled = threadCount();

    // Destroyed at once, and kept past the two seconds after which a build with a feed address
    // would make its update request (this module has none, so it starts no update thread).
    for (const auto lifetime : { std::chrono::milliseconds (0), std::chrono::milliseconds (2300) })
    {
        SCOPED_TRACE (lifetime.count());
        roundOfInstances (32, lifetime, host.get());
        if (HasFatalFailure())
            return;
        host->pump (std::chrono::milliseconds (100));
        EXPECT_EQ (threadCount(), settled) << "threads stayed behind after every instance was destroyed";
    }

    // Instances one after another, each destroyed right away.
    for (int i = 0; i < 64; ++i)
    {
        auto instance = newInstance();
        ASSERT_NE (instance, nullptr);
    }
    EXPECT_EQ (threadCount(), settled);
}
} // namespace
