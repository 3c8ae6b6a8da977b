// The editor view opened and closed the way hosts do it, also at awkward moments: many times over,
// while the audio thread runs, with processing switched off, before the first prepare.

#include "EditorHost.h"
#include "TortureSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace torture;
using namespace Steinberg;

class Vst3EditorTortureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        host = EditorHost::onPrivateDisplay (error);
        ASSERT_NE (host, nullptr) << error;
    }

    // Opens the editor, lets it run its timers and paint for a while, closes it again.
    void openForAWhile (vst3host::PluginInstance& instance, std::chrono::milliseconds shown)
    {
        std::string error;
        ASSERT_TRUE (host->open (instance.controller(), error)) << error;
        host->pump (shown);
        ASSERT_TRUE (host->close (error)) << error;
        // Every descriptor and timer the view registered with the host's run loop is gone again.
        EXPECT_FALSE (host->hasRunLoopRegistrations());
    }

    std::unique_ptr<EditorHost> host;
};

// An audio thread that runs blocks until told to stop (or a bound is reached) and sums up the reports.
class AudioThread
{
public:
    AudioThread (vst3host::PluginInstance& instance, int numChannels, int blockSize)
        : runner (instance.processor(), numChannels, blockSize),
          thread (
              [this, blockSize]
              {
                  for (int block = 0; block < 200000 && ! stop; ++block)
                  {
                      const auto report = runner.process (blockSize, block % 40 < 30 ? Input::noise : Input::silence);
                      if (report.result != kResultTrue)
                          ++failedCalls;
                      allocations += report.allocations;
                      badSamples += report.badSamples;
                      ++blocks;
                  }
              })
    {}

    void finish()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
    }

    ~AudioThread() { finish(); }

    AudioRunner runner;
    std::atomic<bool> stop { false };
    std::atomic<long long> allocations { 0 };
    std::atomic<std::size_t> badSamples { 0 }, blocks { 0 }, failedCalls { 0 };
    std::thread thread;
};

TEST_F (Vst3EditorTortureTest, OpensAndClosesRepeatedlyColdAndWarm)
{
    // A cold open in a new instance each round, then warm ones in the same instance.
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        auto instance = newInstance();
        ASSERT_NE (instance, nullptr);
        for (int opening = 0; opening < 8; ++opening)
        {
            SCOPED_TRACE (opening);
            openForAWhile (*instance, std::chrono::milliseconds (opening == 0 ? 200 : 40));
            if (HasFatalFailure())
                return;
        }
    }
}

TEST_F (Vst3EditorTortureTest, OpensWhileAudioProcessesOnAnotherThread)
{
    auto instance = newInstance();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->prepare (44100.0, 128, 2));

    AudioThread audio (*instance, 2, 128);
    for (int opening = 0; opening < 6 && ! HasFatalFailure(); ++opening)
    {
        SCOPED_TRACE (opening);
        openForAWhile (*instance, std::chrono::milliseconds (250));
    }
    audio.finish();

    EXPECT_GT (audio.blocks.load(), 0u);
    EXPECT_EQ (audio.failedCalls.load(), 0u);
    EXPECT_EQ (audio.allocations.load(), 0);
    EXPECT_EQ (audio.badSamples.load(), 0u);
}

TEST_F (Vst3EditorTortureTest, OpensWithProcessingReleased)
{
    auto instance = newInstance();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->prepare (48000.0, 256, 2));
    AudioRunner runner (instance->processor(), 2, 256);
    EXPECT_EQ (runner.run (20, 256, Input::noise).allocations, 0);

    ASSERT_EQ (instance->processor().setProcessing (false), kResultTrue);
    ASSERT_EQ (instance->component().setActive (false), kResultOk);
    openForAWhile (*instance, std::chrono::milliseconds (200));

    // And processing starts again after it.
    ASSERT_EQ (instance->component().setActive (true), kResultOk);
    ASSERT_EQ (instance->processor().setProcessing (true), kResultTrue);
    const auto report = runner.run (20, 256, Input::noise);
    EXPECT_TRUE (isCleanRun (report));
}

TEST_F (Vst3EditorTortureTest, OpensBeforeTheFirstPrepareAndStaysOpenThroughIt)
{
    auto instance = newInstance();
    ASSERT_NE (instance, nullptr);

    std::string error;
    ASSERT_TRUE (host->open (instance->controller(), error)) << error;
    host->pump (std::chrono::milliseconds (200));

    ASSERT_TRUE (instance->prepare (96000.0, 512, 2));
    {
        AudioThread audio (*instance, 2, 512);
        host->pump (std::chrono::milliseconds (400));
        audio.finish();
        EXPECT_GT (audio.blocks.load(), 0u);
        EXPECT_EQ (audio.allocations.load(), 0);
        EXPECT_EQ (audio.badSamples.load(), 0u);
    }

    EXPECT_EQ (host->editorWindowCount(), 1);
    EXPECT_TRUE (host->close (error)) << error;
}
} // namespace
