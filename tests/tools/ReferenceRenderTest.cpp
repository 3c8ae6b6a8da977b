#include "RenderFixtures.h"

#include <cstdlib>

namespace rendertest
{
namespace
{
// Committed renders of fixed inputs. An optimisation of the engine may change the output only
// by float rounding; a change of the sound regenerates them on purpose:
//   CORVID_UPDATE_RENDER_REFERENCE=1 ctest --test-dir <build> -R ReferenceRender
// 12-bit requantisation is off because a rounding-level difference can move a sample across
// a quantisation step (2/4095), which would hide the difference this test is meant to bound.
struct ReferenceCase
{
    const char* name;
    int numChannels;
    double sampleRate;
    int numFrames;
    std::vector<Setting> settings;
};

void PrintTo (const ReferenceCase& c, std::ostream* os) { *os << c.name; }

const ReferenceCase kReferenceCases[] = {
    { "StereoDefaults", 2, 48000.0, 24000, { { "bit12", 0.0f } } },
    { "MonoBrightAndLoud", 1, 44100.0, 12000,
      { { "bit12", 0.0f }, { "cutoff", 2500.0f }, { "resonance", 0.18f }, { "envelopeAmount", 0.6f },
        { "threshold", -45.0f }, { "outputLevel", 6.0f } } },
    { "StereoMonoSumWithoutNoise", 2, 48000.0, 12000,
      { { "bit12", 0.0f }, { "monoSum", 1.0f }, { "noise", 0.0f }, { "cutoff", 150.0f } } },
};

constexpr float kTolerance = 1.0e-6f;

class ReferenceRender : public RenderTest, public testing::WithParamInterface<ReferenceCase>
{
};

TEST_P (ReferenceRender, MatchesTheCommittedOutput)
{
    const auto& c = GetParam();
    const auto input = writeFixture ("in.wav", c.numChannels, c.numFrames, c.sampleRate);
    const auto output = file ("out.wav");
    auto arguments = setArguments (c.settings);
    arguments.push_back (path (input));
    arguments.push_back (path (output));
    const auto run = runRender (arguments);
    ASSERT_EQ (run.exitCode, 0) << run.err;

    const auto reference = juce::File (CORVID_RENDER_REFERENCE_DIR).getChildFile (juce::String (c.name) + ".wav");
    if (std::getenv ("CORVID_UPDATE_RENDER_REFERENCE") != nullptr)
    {
        ASSERT_TRUE (reference.getParentDirectory().createDirectory());
        ASSERT_TRUE (output.copyFileTo (reference));
        GTEST_SKIP() << "regenerated " << reference.getFullPathName();
    }

    ASSERT_TRUE (reference.existsAsFile()) << reference.getFullPathName() << " is missing";
    const auto expected = readAudioFile (reference);
    const auto rendered = readAudioFile (output);
    EXPECT_EQ (rendered.sampleRate, expected.sampleRate);
    EXPECT_LE (maxDifference (rendered.channels, expected.channels), kTolerance);
}

INSTANTIATE_TEST_SUITE_P (Cases, ReferenceRender, testing::ValuesIn (kReferenceCases),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
} // namespace rendertest
