// Audio through the loaded module: the same as through a CorvidAudioProcessor in this process,
// and unchanged under the host's bypass, the processor's own bypass, or both.

#include "source/processor/parameters/ParameterIds.h"
#include "support/ProcessingCases.h"
#include "support/ProcessorHarness.h"
#include "vst3/host/InstanceFixture.h"
#include "vst3/host/ParameterId.h"
#include "vst3/host/TestModule.h"
#include "support/CaseTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
using vst3host::ParameterValues;
using vst3host::Signal;
using vst3host::vst3ParameterId;

// Burst signals go through two paths, a processor harness in this process and a loaded module
// instance, and the results are compared sample for sample. The harness also supplies the
// parameter ranges that turn plain settings into the normalised values sent to the module. The
// reference test compares both paths, the bypass test compares the module's output with its own
// input, and the last test checks that processing resumes after a host bypass as if the bypassed
// blocks had never come. An instance must be prepared before it runs, and it keeps its state from
// one run to the next.
constexpr double kSampleRate = 44100.0;
constexpr int kMaxBlock = 512;
constexpr double kTwoPi = 6.283185307179586;

using Settings = std::vector<testsupport::ParameterSetting>;
using testsupport::ProcessingCase;

// Tone bursts with quiet gaps between them, so that the envelope fires; the channels differ.
Signal bursts (int numChannels, int length)
{
    Signal signal (static_cast<std::size_t> (numChannels), std::vector<float> (static_cast<std::size_t> (length)));
    for (int c = 0; c < numChannels; ++c)
    {
        for (int k = 0; k < length; ++k)
        {
            // A burst or gap lasts 4410 samples, 0.1 s at this rate. With 44100 samples that gives
            // five of each, while 8192 samples hold one burst (0 to 4409) followed by silence.
            const bool sounding = (k / 4410) % 2 == 0;
            const double t = k / kSampleRate;
            // Channel 0 gets 220 Hz and channel 1 gets 330 Hz, so swapped or summed channels would
            // show. The amplitudes add up to at most 0.6, which keeps the input below full scale.
            const double tone = 0.4 * std::sin (kTwoPi * (220.0 + 110.0 * c) * t)
                                + 0.2 * std::sin (kTwoPi * 3100.0 * t);
            signal[static_cast<std::size_t> (c)][static_cast<std::size_t> (k)] = sounding ? static_cast<float> (tone)
                                                                                          : 0.0f;
        }
    }
    return signal;
}

// The sample-exact comparison, reporting the first difference rather than thousands.
testing::AssertionResult sameSamples (const Signal& actual, const Signal& expected)
{
    // The sizes are checked before any indexing, because the loops below take their bounds from
    // `actual` and read `expected` at the same positions.
    if (actual.size() != expected.size())
        return testing::AssertionFailure() << actual.size() << " channels instead of " << expected.size();
    for (std::size_t c = 0; c < actual.size(); ++c)
    {
        if (actual[c].size() != expected[c].size())
            return testing::AssertionFailure() << "channel " << c << " has " << actual[c].size() << " samples";
        for (std::size_t k = 0; k < actual[c].size(); ++k)
            if (actual[c][k] != expected[c][k])
                return testing::AssertionFailure() << "channel " << c << " sample " << k << ": " << actual[c][k]
                                                   << " instead of " << expected[c][k];
    }
    return testing::AssertionSuccess();
}

class Vst3ProcessingTest : public testing::Test
{
protected:
    // Null means that either no instance was made or its setup was refused, so callers must assert
    // before using the result. The block limit is always 512, whatever block size a test then runs
    // with.
    std::unique_ptr<vst3host::PluginInstance> preparedInstance (int numChannels) const
    {
        auto instance = vst3host::newInstance();
        if (instance != nullptr && ! instance->prepare (kSampleRate, kMaxBlock, numChannels))
        {
            ADD_FAILURE() << "the module refused the processing setup";
            return nullptr;
        }
        return instance;
    }

    // The settings as host automation: normalised exactly as the processor's parameters map them.
    static ParameterValues automation (const testsupport::ProcessorHarness& reference, const Settings& settings)
    {
        // Only the range of each parameter is read from the reference, not its current value, so
        // this works whether or not the settings were applied to it.
        ParameterValues values;
        for (const auto& [id, plain] : settings)
            values.emplace_back (vst3ParameterId (id), reference.parameter (id).convertTo0to1 (plain));
        return values;
    }

    static void apply (const testsupport::ProcessorHarness& reference, const Settings& settings)
    {
        for (const auto& [id, plain] : settings)
            reference.set (id, plain);
    }
};

using Vst3ReferenceTest = testsupport::ForEachCase<Vst3ProcessingTest, ProcessingCase>;

TEST_P (Vst3ReferenceTest, ModuleOutputEqualsTheProcessorInThisProcess)
{
    const auto& param = GetParam();
    const auto input = bursts (param.numChannels, 44100);

    testsupport::ProcessorHarness reference;
    // The reference holds the settings before it is prepared, whereas the instance is prepared
    // first and receives them with its run. Equality from sample 0 therefore also requires the
    // module to start from the same state by that other route.
    apply (reference, param.settings);
    reference.prepare (kSampleRate, param.blockSize, param.numChannels);
    const auto expected = reference.run (input, param.blockSize);

    auto instance = preparedInstance (param.numChannels);
    ASSERT_NE (instance, nullptr);
    const auto actual = instance->run (input, param.blockSize, automation (reference, param.settings));

    ASSERT_FALSE (sameSamples (expected, input)) << "the settings leave the signal unchanged, so prove nothing";
    EXPECT_TRUE (sameSamples (actual, expected));
}

// Exact comparison leaves out the noise: its seed differs between processor instances.
INSTANTIATE_TEST_SUITE_P (Settings, Vst3ReferenceTest,
                          testing::ValuesIn (testsupport::processingCasesWhere ([] (const ProcessingCase& c)
                                                                                { return ! c.hasNoise(); })),
                          testsupport::CaseName());

// At least one switch must be on in each case: with both off no change is sent, and the processor
// would colour the signal that the test expects back untouched.
struct BypassCase
{
    const char* name;
    int numChannels;
    bool hostBypass;
    bool processorBypass;
};

using Vst3BypassTest = testsupport::ForEachCase<Vst3ProcessingTest, BypassCase>;

TEST_P (Vst3BypassTest, PassesTheInputUnchanged)
{
    const auto& param = GetParam();
    const auto input = bursts (param.numChannels, 8192);

    auto instance = preparedInstance (param.numChannels);
    ASSERT_NE (instance, nullptr);

    // Every colouring stage stays on, noise included: a bypass must remove all of them.
    ParameterValues changes;
    if (param.hostBypass)
        changes.emplace_back (vst3host::kHostBypassId, 1.0);
    if (param.processorBypass)
        changes.emplace_back (vst3ParameterId (crvd::ids::bypass), 1.0);

    // The comparison starts at the first sample, so a fade into bypass or an added delay would
    // fail it.
    EXPECT_TRUE (sameSamples (instance->run (input, 512, changes), input));
}

INSTANTIATE_TEST_SUITE_P (
    Switches, Vst3BypassTest,
    testing::Values (BypassCase { "HostStereo", 2, true, false }, BypassCase { "HostMono", 1, true, false },
                     BypassCase { "ProcessorStereo", 2, false, true }, BypassCase { "ProcessorMono", 1, false, true },
                     BypassCase { "BothStereo", 2, true, true }, BypassCase { "BothMono", 1, true, true }),
    testsupport::CaseName());

TEST_F (Vst3ProcessingTest, HostBypassLeavesTheProcessorStateAsItWas)
{
    // While the host bypass is on the processor does not run at all, so after it the module
    // continues exactly like a processor that never saw the bypassed blocks.
    const auto input = bursts (2, 3 * 4096);
    // Copies the same range out of each channel; `first + count` must not exceed the signal's
    // length.
    const auto slice = [&] (int first, int count)
    {
        Signal part (input.size());
        for (std::size_t c = 0; c < input.size(); ++c)
            part[c].assign (input[c].begin() + first, input[c].begin() + first + count);
        return part;
    };
    // Each part is eight whole blocks of 512, so block boundaries fall alike in both paths. The
    // first part is all tone, and the last is silent up to sample 8820, where the next burst
    // begins.
    const auto before = slice (0, 4096), during = slice (4096, 4096), after = slice (8192, 4096);
    const Settings settings { { crvd::ids::noise, 0.0f } };

    testsupport::ProcessorHarness reference;
    apply (reference, settings);
    reference.prepare (kSampleRate, 512, 2);
    // The output is dropped, but the run is needed to bring the reference to the state in which
    // the module enters the bypass.
    reference.run (before, 512);
    const auto expected = reference.run (after, 512);

    auto instance = preparedInstance (2);
    ASSERT_NE (instance, nullptr);
    auto changes = automation (reference, settings);
    changes.emplace_back (vst3host::kHostBypassId, 0.0);
    // The settings are sent only here; the later runs change nothing but the bypass and rely on
    // the instance keeping the rest.
    instance->run (before, 512, changes);
    EXPECT_TRUE (sameSamples (instance->run (during, 512, { { vst3host::kHostBypassId, 1.0 } }), during));
    // Bypass is switched off by the same run that is compared, so the processor must be back from
    // the first sample, with the state left by `before`.
    EXPECT_TRUE (sameSamples (instance->run (after, 512, { { vst3host::kHostBypassId, 0.0 } }), expected));
}
} // namespace
