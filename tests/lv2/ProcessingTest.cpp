// Audio through the LV2 build against corvid-render on the same file with the same settings, so
// the LV2 path is the same engine; and the host's own bypass.

#include "CorvidBundle.h"
#include "CorvidRender.h"
#include "WavFile.h"

#include "source/processor/stages/lofi/NoiseSource.h"
#include "source/processor/parameters/ParameterIds.h"
#include "support/CaseTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace
{
using lv2test::Setting;

constexpr double kSampleRate = 48000.0;
constexpr int kMaxBlockLength = 512;

// Tone bursts over deterministic noise, with quiet gaps long enough for the envelope to fire at
// every burst; the channels differ.
lv2host::Signal makeBursts (int numChannels, int numFrames)
{
    constexpr double kTwoPi = 6.283185307179586;
    const int period = static_cast<int> (0.2 * kSampleRate); // 100 ms of sound, 100 ms of silence
    std::uint32_t state = 12345u;
    lv2host::Signal signal (static_cast<std::size_t> (numChannels),
                            std::vector<float> (static_cast<std::size_t> (numFrames)));
    for (int k = 0; k < numFrames; ++k)
    {
        if (k % period >= period / 2)
            continue;
        const double t = k / kSampleRate;
        for (int c = 0; c < numChannels; ++c)
        {
            state = state * 1664525u + 1013904223u;
            const double noise = (static_cast<double> (state >> 8) / 8388608.0 - 1.0) * 0.1;
            const double tone = 0.4 * std::sin (kTwoPi * (220.0 + 110.0 * c) * t)
                                + 0.15 * std::sin (kTwoPi * 3100.0 * t);
            signal[static_cast<std::size_t> (c)][static_cast<std::size_t> (k)] = static_cast<float> (tone + noise);
        }
    }
    return signal;
}

// Instances differ only in their hiss (each has its own noise seed), which is added last: two
// hisses, each within six standard deviations.
constexpr float kTwoHisses = 2.0f * 6.0f * crvd::NoiseSource::kScale;

using Lv2ReferenceTest = testsupport::ForEachCase<lv2test::Lv2BundleTest, testsupport::ProcessingCase>;

TEST_P (Lv2ReferenceTest, OutputEqualsCorvidRenderOnTheSameFile)
{
    const auto& param = GetParam();
    const auto inputFile = file ("input.wav");
    ASSERT_TRUE (lv2test::writeFloatWav (inputFile, kSampleRate, makeBursts (2, 48000)));
    const auto input = lv2test::readFloatWav (inputFile);
    ASSERT_TRUE (input.has_value());

    const auto renderedFile = file ("rendered.wav");
    ASSERT_EQ (lv2test::renderWithCorvidRender (inputFile, renderedFile, param.settings, param.blockSize), "");
    const auto expected = lv2test::readFloatWav (renderedFile);
    ASSERT_TRUE (expected.has_value()) << "corvid-render wrote no float WAV";
    ASSERT_EQ (expected->sampleRate, kSampleRate);
    ASSERT_FALSE (lv2test::closeSamples (expected->channels, input->channels, 0.01f))
        << "the settings leave the signal unchanged, so prove nothing";

    auto instance = instantiate (kSampleRate, kMaxBlockLength);
    ASSERT_NE (instance, nullptr);
    ASSERT_EQ (instance->numAudioInputs(), 2u);
    const auto actual = instance->process (input->channels, param.blockSize, lv2test::asPortValues (param.settings));
    EXPECT_TRUE (lv2test::closeSamples (actual, expected->channels, param.hasNoise() ? kTwoHisses : 0.0f));
}

// The bundle's audio ports are a stereo pair each way, so the mono cases are left to the VST3 host.
INSTANTIATE_TEST_SUITE_P (Settings, Lv2ReferenceTest,
                          testing::ValuesIn (testsupport::processingCasesWhere (
                              [] (const testsupport::ProcessingCase& c) { return c.numChannels == 2; })),
                          testsupport::CaseName());

using Lv2HostBypassTest = lv2test::Lv2BundleTest;

TEST_F (Lv2HostBypassTest, TheEnabledPortOffPassesTheInputUnchanged)
{
    const auto input = makeBursts (2, 8192);
    auto instance = instantiate (kSampleRate, kMaxBlockLength);
    ASSERT_NE (instance, nullptr);

    // Every colouring stage stays on, noise included: the host's bypass must remove all of them.
    ASSERT_TRUE (instance->setControlInput ("enabled", 0.0f));
    EXPECT_TRUE (lv2test::closeSamples (instance->process (input, kMaxBlockLength), input));

    ASSERT_TRUE (instance->setControlInput ("enabled", 1.0f));
    EXPECT_FALSE (lv2test::closeSamples (instance->process (input, kMaxBlockLength), input, 0.01f))
        << "enabled again, the effect is heard";
}
} // namespace
