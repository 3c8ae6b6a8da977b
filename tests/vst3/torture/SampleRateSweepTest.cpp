// Every sample rate a host may run, from 8 kHz to 384 kHz, with the block sizes hosts use, noise
// then silence: never a NaN, an infinity or a subnormal in the output, never an allocation in
// process().

#include "TortureSupport.h"

#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
using namespace torture;

struct Settings
{
    const char* name;
    std::vector<std::pair<const char*, float>> values; // string id, value in its own units
};

// The defaults colour with every lo-fi stage; "clean" takes them off, so that decaying tails
// reach the smallest floats; "extreme" holds every control at the end of its range that strains
// the filter most.
const Settings kSettings[] = {
    { "defaults", {} },
    { "clean", { { crvd::ids::bit12, 0.0f }, { crvd::ids::noise, 0.0f }, { crvd::ids::saturation, 0.0f } } },
    { "extreme",
      { { crvd::ids::bit12, 0.0f },
        { crvd::ids::noise, 0.0f },
        { crvd::ids::saturation, 0.0f },
        { crvd::ids::cutoff, 20000.0f },
        { crvd::ids::resonance, 0.2f },
        { crvd::ids::envelopeAmount, 1.0f },
        { crvd::ids::threshold, -80.0f },
        { crvd::ids::outputLevel, 12.0f } } },
    { "low and resonant",
      { { crvd::ids::bit12, 0.0f },
        { crvd::ids::noise, 0.0f },
        { crvd::ids::cutoff, 20.0f },
        { crvd::ids::resonance, 0.2f } } },
};

constexpr int kBlockSizes[] = { 1, 7, 32, 64, 512, 4096 };

class Vst3SampleRateTortureTest : public testing::TestWithParam<double>
{
};

TEST_P (Vst3SampleRateTortureTest, OutputStaysFiniteAndNormalWithoutAllocating)
{
    const double sampleRate = GetParam();
    const testsupport::ProcessorHarness reference; // maps plain values to the normalised ones hosts send

    for (const int numChannels : { 2, 1 })
        for (const auto& settings : kSettings)
            for (const int blockSize : kBlockSizes)
            {
                SCOPED_TRACE (std::string (settings.name) + ", " + std::to_string (numChannels) + " channel(s), block "
                              + std::to_string (blockSize));
                auto instance = newInstance();
                ASSERT_NE (instance, nullptr);
                ASSERT_TRUE (instance->prepare (sampleRate, 4096, numChannels));

                Automation automation;
                for (const auto& [id, plain] : settings.values)
                    automation.emplace_back (vst3host::vst3ParameterId (id),
                                             reference.parameter (id).convertTo0to1 (plain));
                const auto changes = changesFor (automation);

                AudioRunner runner (instance->processor(), numChannels, blockSize, static_cast<unsigned> (blockSize));
                // 0.1 s of noise, then 0.4 s of silence for the tails to die away in.
                const int noiseBlocks = std::max (1, static_cast<int> (0.1 * sampleRate) / blockSize);
                const int silentBlocks = std::max (1, static_cast<int> (0.4 * sampleRate) / blockSize);

                auto report = runner.process (blockSize, Input::noise, changes.get());
                ASSERT_EQ (report.result, Steinberg::kResultTrue);
                const auto noisy = runner.run (noiseBlocks, blockSize, Input::noise);
                const auto silent = runner.run (silentBlocks, blockSize, Input::silence);

                EXPECT_EQ (noisy.result, Steinberg::kResultTrue);
                EXPECT_EQ (silent.result, Steinberg::kResultTrue);
                EXPECT_EQ (report.allocations + noisy.allocations + silent.allocations, 0);
                EXPECT_EQ (report.badSamples + noisy.badSamples, 0u) << "while noise played";
                EXPECT_EQ (silent.badSamples, 0u) << "while silence played";
                if (HasFailure())
                    return;
            }
}

INSTANTIATE_TEST_SUITE_P (Rates, Vst3SampleRateTortureTest,
                          testing::Values (8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0,
                                           192000.0, 352800.0, 384000.0),
                          [] (const testing::TestParamInfo<double>& paramInfo)
                          { return std::to_string (static_cast<int> (paramInfo.param)) + "Hz"; });
} // namespace
