// Lifecycles a careless host drives: preparing twice without a release, processing after a
// release and a new prepare, and blocks longer than the size it prepared for.

#include "TortureSupport.h"

#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <cmath>

namespace
{
using namespace torture;
using namespace Steinberg;

// What setupProcessing takes, for a prepare that does not go through PluginInstance::prepare.
Vst::ProcessSetup setupFor (double sampleRate, int maxBlockSize)
{
    Vst::ProcessSetup setup {};
    setup.processMode = Vst::kRealtime;
    setup.symbolicSampleSize = Vst::kSample32;
    setup.maxSamplesPerBlock = maxBlockSize;
    setup.sampleRate = sampleRate;
    return setup;
}

bool sameOutput (const AudioRunner& a, const AudioRunner& b, int numChannels, int numSamples)
{
    for (int c = 0; c < numChannels; ++c)
        for (int k = 0; k < numSamples; ++k)
            if (a.output (c)[static_cast<std::size_t> (k)] != b.output (c)[static_cast<std::size_t> (k)])
                return false;
    return true;
}

bool isSilent (const AudioRunner& runner, int numChannels, int numSamples)
{
    for (int c = 0; c < numChannels; ++c)
        for (int k = 0; k < numSamples; ++k)
            if (runner.output (c)[static_cast<std::size_t> (k)] != 0.0f)
                return false;
    return true;
}

// The noise stage draws from a table seeded per instance; without it two instances fed the same
// input give the same output, sample for sample.
const Automation& withoutNoise()
{
    static const Automation automation { { vst3host::vst3ParameterId (crvd::ids::noise), 0.0 } };
    return automation;
}

TEST (Vst3LifecycleTortureTest, PreparingAgainWithoutReleaseKeepsProcessingSoundly)
{
    auto instance = newInstance();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->prepare (44100.0, 512, 2));

    AudioRunner runner (instance->processor(), 2, 1024);
    EXPECT_EQ (runner.run (20, 512, Input::noise).badSamples, 0u);

    // A second setup and activation while active and processing, as some hosts do on a rate change.
    auto setup = setupFor (96000.0, 1024);
    ASSERT_EQ (instance->processor().setupProcessing (setup), kResultTrue);
    ASSERT_EQ (instance->component().setActive (true), kResultOk);
    ASSERT_EQ (instance->processor().setProcessing (true), kResultTrue);
    ASSERT_EQ (instance->component().setActive (true), kResultOk);

    const auto report = runner.run (40, 1024, Input::noise);
    EXPECT_TRUE (isCleanRun (report));
    EXPECT_FALSE (isSilent (runner, 2, 1024)) << "the instance stopped processing after the second prepare";
}

TEST (Vst3LifecycleTortureTest, ProcessingAfterReleaseAndPrepareStartsLikeAFreshInstance)
{
    auto used = newInstance();
    auto fresh = newInstance();
    ASSERT_NE (used, nullptr);
    ASSERT_NE (fresh, nullptr);

    ASSERT_TRUE (used->prepare (48000.0, 512, 2));
    AudioRunner usedRunner (used->processor(), 2, 512, 7);
    const auto changes = changesFor (withoutNoise());
    usedRunner.process (512, Input::noise, changes.get());
    usedRunner.run (50, 512, Input::noise);

    // Release, then prepare for another rate: the memories are cleared, nothing carries over.
    ASSERT_EQ (used->processor().setProcessing (false), kResultTrue);
    ASSERT_EQ (used->component().setActive (false), kResultOk);
    auto setup = setupFor (44100.0, 512);
    ASSERT_EQ (used->processor().setupProcessing (setup), kResultTrue);
    ASSERT_EQ (used->component().setActive (true), kResultOk);
    ASSERT_EQ (used->processor().setProcessing (true), kResultTrue);

    ASSERT_TRUE (fresh->prepare (44100.0, 512, 2));
    AudioRunner freshRunner (fresh->processor(), 2, 512, 99);
    const auto freshChanges = changesFor (withoutNoise());
    freshRunner.process (0, Input::silence, freshChanges.get());

    // The same input from here on: both runners draw it from the same seed.
    AudioRunner sameInputUsed (used->processor(), 2, 512, 1234);
    AudioRunner sameInputFresh (fresh->processor(), 2, 512, 1234);
    for (int block = 0; block < 40; ++block)
    {
        SCOPED_TRACE (block);
        const auto a = sameInputUsed.process (512, block % 10 < 5 ? Input::noise : Input::silence);
        const auto b = sameInputFresh.process (512, block % 10 < 5 ? Input::noise : Input::silence);
        ASSERT_EQ (a.result, kResultTrue);
        EXPECT_EQ (a.allocations + b.allocations, 0);
        EXPECT_EQ (a.badSamples + b.badSamples, 0u);
        ASSERT_TRUE (sameOutput (sameInputUsed, sameInputFresh, 2, 512));
    }
}

// The processor itself takes a block longer than the size it was prepared for: it works in
// fixed chunks, so the result equals the same audio in prepared-size blocks.
TEST (Vst3LifecycleTortureTest, ProcessorTakesABlockTwiceThePreparedSize)
{
    for (const int prepared : { 1, 64, 512, 4096 })
    {
        SCOPED_TRACE (prepared);
        testsupport::ProcessorHarness once, inHalves;
        for (auto* h : { &once, &inHalves })
        {
            h->set (crvd::ids::noise, 0.0f);
            h->prepare (48000.0, prepared, 2);
        }

        std::minstd_rand random (static_cast<unsigned> (prepared));
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        juce::AudioBuffer<float> whole (2, 2 * prepared);
        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < 2 * prepared; ++k)
                whole.setSample (c, k, noise (random));

        juce::AudioBuffer<float> halves (whole);
        juce::MidiBuffer midi;
        std::size_t allocations = 0;
        {
            testsupport::ScopedAllocationCount count;
            once.processor->processBlock (whole, midi);
            allocations = count.allocations();
        }
        EXPECT_EQ (allocations, 0u);

        for (int half = 0; half < 2; ++half)
        {
            juce::AudioBuffer<float> part (halves.getArrayOfWritePointers(), 2, half * prepared, prepared);
            inHalves.processor->processBlock (part, midi);
        }

        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < 2 * prepared; ++k)
            {
                ASSERT_TRUE (isSoundSample (whole.getSample (c, k)));
                ASSERT_EQ (whole.getSample (c, k), halves.getSample (c, k)) << "channel " << c << " sample " << k;
            }
    }
}

// The same through the module: the host sends twice the block it set up for. The wrapper's buffers
// are sized for the prepared block, so it must take the longer one in pieces: the output equals
// that of an instance prepared for the longer block, and nothing is allocated or written out of
// bounds (AddressSanitizer runs this test too).
TEST (Vst3LifecycleTortureTest, ModuleTakesABlockTwiceThePreparedSize)
{
    for (const int prepared : { 256, 100, 1 })
    {
        SCOPED_TRACE (prepared);
        auto instance = newInstance();
        auto reference = newInstance();
        ASSERT_NE (instance, nullptr);
        ASSERT_NE (reference, nullptr);
        ASSERT_TRUE (instance->prepare (48000.0, prepared, 2));
        ASSERT_TRUE (reference->prepare (48000.0, 2 * prepared, 2));

        // Baseline 0: every allocation inside process() counts, the wrapper's own included.
        AudioRunner runner (instance->processor(), 2, 2 * prepared, 5, 0);
        AudioRunner referenceRunner (reference->processor(), 2, 2 * prepared, 5);
        const auto changes = changesFor (withoutNoise());
        const auto referenceChanges = changesFor (withoutNoise());
        runner.process (0, Input::silence, changes.get());
        referenceRunner.process (0, Input::silence, referenceChanges.get());

        for (int block = 0; block < 8; ++block)
        {
            SCOPED_TRACE (block);
            const auto report = runner.process (2 * prepared, Input::noise);
            referenceRunner.process (2 * prepared, Input::noise);
            EXPECT_TRUE (isCleanRun (report));
            ASSERT_TRUE (sameOutput (runner, referenceRunner, 2, 2 * prepared));
            ASSERT_FALSE (isSilent (runner, 2, 2 * prepared));
        }
    }
}
} // namespace
