// The Windows module renders the committed reference inputs to the committed reference renders,
// bit for bit, with no tolerance: the engine computes with IEEE-754 operations only (its own
// sines, cosines and exponentials), so the MinGW build running on Wine's C library gives the
// output the Linux build gave when it made the references.
#include "support/CaseTable.h"
#include "support/ProcessorHarness.h"
#include "tools/ReferenceCases.h"
#include "vst3/host/ParameterId.h"
#include "vst3/host/TestModule.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#ifndef CORVID_WINE_REFERENCE_DIR
#error "The build passes the reference renders' folder, as Wine sees it, as CORVID_WINE_REFERENCE_DIR"
#endif

namespace
{
using vst3host::Signal;

struct WavFile
{
    double sampleRate = 0.0;
    Signal channels;
};

WavFile readWav (const juce::File& file)
{
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    const auto length = static_cast<int> (reader->lengthInSamples);
    juce::AudioBuffer<float> buffer (static_cast<int> (reader->numChannels), length);
    reader->read (&buffer, 0, length, 0, true, true);
    WavFile wav { reader->sampleRate, Signal (static_cast<std::size_t> (buffer.getNumChannels())) };
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        wav.channels[static_cast<std::size_t> (c)].assign (buffer.getReadPointer (c),
                                                           buffer.getReadPointer (c) + length);
    return wav;
}

juce::File referenceFile (const char* name, const char* folder = nullptr)
{
    auto dir = juce::File (CORVID_WINE_REFERENCE_DIR);
    if (folder != nullptr)
        dir = dir.getChildFile (folder);
    return dir.getChildFile (juce::String (name) + ".wav");
}

class WindowsReferenceRender : public testing::TestWithParam<referencerenders::Case>
{
};

// Each case runs in a process of its own (tests/windows/targets.cmake), so that its instance is
// the module's first and draws the same noise table as corvid-render's only processor.
TEST_P (WindowsReferenceRender, ModuleOutputIsTheCommittedRenderBitForBit)
{
    const auto& c = GetParam();
    const auto input = readWav (referenceFile (c.name, "inputs"));
    const auto expected = readWav (referenceFile (c.name));
    ASSERT_EQ (input.channels.size(), static_cast<std::size_t> (c.numChannels))
        << referenceFile (c.name, "inputs").getFullPathName();
    ASSERT_EQ (input.channels[0].size(), static_cast<std::size_t> (c.numFrames));
    ASSERT_EQ (input.sampleRate, c.sampleRate);
    ASSERT_EQ (expected.channels.size(), input.channels.size()) << referenceFile (c.name).getFullPathName();

    // The settings as host automation with the first block, normalised as corvid-render does.
    const testsupport::ProcessorHarness normalising;
    vst3host::ParameterValues automation;
    for (const auto& s : c.settings)
        automation.emplace_back (vst3host::vst3ParameterId (s.id),
                                 normalising.parameter (s.id).convertTo0to1 (s.value));

    std::string error;
    auto instance = vst3host::createInstance (error);
    ASSERT_NE (instance, nullptr) << error;
    ASSERT_TRUE (instance->prepare (c.sampleRate, referencerenders::kBlockSize, c.numChannels));
    const auto actual = instance->run (input.channels, referencerenders::kBlockSize, automation);

    ASSERT_EQ (actual.size(), expected.channels.size());
    int differing = 0;
    float largest = 0.0f;
    std::string first;
    for (std::size_t ch = 0; ch < actual.size(); ++ch)
    {
        ASSERT_EQ (actual[ch].size(), expected.channels[ch].size());
        for (std::size_t k = 0; k < actual[ch].size(); ++k)
        {
            if (actual[ch][k] == expected.channels[ch][k])
                continue;
            if (differing++ == 0)
                first = "channel " + std::to_string (ch) + " sample " + std::to_string (k);
            largest = std::max (largest, std::abs (actual[ch][k] - expected.channels[ch][k]));
        }
    }
    EXPECT_EQ (differing, 0) << "first at " << first << ", largest difference " << largest;
}

INSTANTIATE_TEST_SUITE_P (Cases, WindowsReferenceRender, testing::ValuesIn (referencerenders::cases()),
                          testsupport::CaseName());
} // namespace
