#include "ReferenceCases.h"
#include "RenderFixtures.h"
#include "support/CaseTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>

namespace rendertest
{
namespace
{
// Committed renders of fixed inputs: the engine's output is bit for bit what it was when they
// were made, whatever an optimisation did. A change of the sound regenerates them on purpose:
//   CORVID_UPDATE_RENDER_REFERENCE=1 ctest --test-dir <build> -R ReferenceRender
// The inputs are committed beside them (inputs/), so that a build for another platform can
// render the same files and compare (tests/windows/reference/ReferenceRenderTest.cpp).
using ReferenceCase = referencerenders::Case;

juce::File referenceFile (const char* name, const char* folder = nullptr)
{
    auto dir = juce::File (CORVID_RENDER_REFERENCE_DIR);
    if (folder != nullptr)
        dir = dir.getChildFile (folder);
    return dir.getChildFile (juce::String (name) + ".wav");
}

class ReferenceRender : public RenderTest, public testing::WithParamInterface<ReferenceCase>
{
protected:
    // corvid-render's output file for `input` with the case's settings.
    juce::File render (const juce::File& input)
    {
        std::vector<Setting> settings;
        for (const auto& s : GetParam().settings)
            settings.push_back ({ s.id, s.value });
        const auto output = file ("out.wav");
        auto arguments = setArguments (settings);
        arguments.push_back (path (input));
        arguments.push_back (path (output));
        const auto run = runRender (arguments);
        EXPECT_EQ (run.exitCode, 0) << run.err;
        return output;
    }
};

TEST_P (ReferenceRender, MatchesTheCommittedOutput)
{
    const auto& c = GetParam();
    const auto input = writeFixture ("in.wav", c.numChannels, c.numFrames, c.sampleRate);
    const auto output = render (input);
    ASSERT_FALSE (HasFailure());

    const auto reference = referenceFile (c.name);
    const auto committedInput = referenceFile (c.name, "inputs");
    if (std::getenv ("CORVID_UPDATE_RENDER_REFERENCE") != nullptr)
    {
        ASSERT_TRUE (committedInput.getParentDirectory().createDirectory());
        ASSERT_TRUE (input.copyFileTo (committedInput));
        ASSERT_TRUE (output.copyFileTo (reference));
        GTEST_SKIP() << "regenerated " << reference.getFullPathName();
    }

    ASSERT_TRUE (reference.existsAsFile()) << reference.getFullPathName() << " is missing";
    EXPECT_TRUE (committedInput.hasIdenticalContentTo (input))
        << committedInput.getFullPathName() << " is not this input";
    const auto expected = readAudioFile (reference);
    const auto rendered = readAudioFile (output);
    EXPECT_EQ (rendered.sampleRate, expected.sampleRate);
    EXPECT_TRUE (sameSamples (rendered.channels, expected.channels));
}

// The renders made while the engine took its sines, cosines and exponentials from glibc, kept to
// bound what computing them itself does to the sound: a change in the last bit of some sines,
// cosines and exponentials, which the coefficients (1 - cos) and the resonant recursions magnify
// while the envelope sweeps the cutoff. The engine renders the same committed input again here.
// Measured: largest differences 2.4e-5 to 6.8e-4, signal to difference 79.6 to 85.2 dB; a wrong
// reduction or polynomial would differ by whole percent.
TEST_P (ReferenceRender, DiffersFromTheCLibraryMathRenderOnlyInTheLastBits)
{
    const auto& c = GetParam();
    const auto now = readAudioFile (render (referenceFile (c.name, "inputs")));
    ASSERT_FALSE (HasFailure());
    const auto before = readAudioFile (referenceFile (c.name, "c-library-math"));
    ASSERT_EQ (now.channels.size(), before.channels.size());
    double signal = 0.0, difference = 0.0;
    float largest = 0.0f;
    for (std::size_t ch = 0; ch < now.channels.size(); ++ch)
    {
        ASSERT_EQ (now.channels[ch].size(), before.channels[ch].size());
        for (std::size_t k = 0; k < now.channels[ch].size(); ++k)
        {
            const double d = static_cast<double> (now.channels[ch][k]) - before.channels[ch][k];
            signal += static_cast<double> (before.channels[ch][k]) * before.channels[ch][k];
            difference += d * d;
            largest = std::max (largest, std::abs (now.channels[ch][k] - before.channels[ch][k]));
        }
    }
    ASSERT_GT (signal, 0.0);
    const double snrDb = difference > 0.0 ? 10.0 * std::log10 (signal / difference)
                                          : std::numeric_limits<double>::infinity();
    std::cout << c.name << ": largest difference " << largest << ", signal to difference " << snrDb << " dB\n";
    EXPECT_LE (largest, 1.0e-3f);
    EXPECT_GE (snrDb, 75.0);
}

INSTANTIATE_TEST_SUITE_P (Cases, ReferenceRender, testing::ValuesIn (referencerenders::cases()),
                          testsupport::CaseName());
} // namespace
} // namespace rendertest
