// corvid-render --preset and --list-presets: a factory preset renders as its table's values set
// through the parameters do, restored as a state is (so --set goes on top), and a name that is not
// a preset is refused with the list.

#include "RenderFixtures.h"

#include "source/presets/FactoryPresets.h"
#include "source/processor/CorvidAudioProcessor.h"

namespace rendertest
{
namespace
{
using crvd::presets::factoryPresets;

// Turns the preset's table into the list processInProcess takes, in the table's order; a parameter
// the preset leaves out is left out here too.
std::vector<Setting> settingsOf (const crvd::presets::FactoryPreset& preset)
{
    std::vector<Setting> settings;
    for (const auto& [id, value] : preset.values)
        settings.push_back ({ id, value });
    return settings;
}

class PresetOption : public RenderTest
{
protected:
    // Written once the test's folder exists (RenderTest::SetUp makes it).
    void SetUp() override
    {
        RenderTest::SetUp();
        input = writeFixture ("in.wav", 2, 30000);
    }

    juce::File input;
};

TEST_F (PresetOption, EveryPresetRendersAsItsValuesSetThroughTheParameters)
{
    for (const auto& preset : factoryPresets())
    {
        SCOPED_TRACE (preset.name);
        const auto output = file (std::string (preset.slug) + ".wav");
        const auto state = file (std::string (preset.slug) + ".state");
        // One run writes both the render and the state, so the sound and the saved values are
        // checked for the same loading of the preset.
        const auto run = runRender (
            { "--preset", preset.name, "--state-out", path (state), path (input), path (output) });
        ASSERT_EQ (run.exitCode, 0) << run.err;

        // Each instance's hiss starts from the same table, so even Noise on compares exactly.
        const auto rendered = readAudioFile (output).channels;
        EXPECT_TRUE (sameSamples (rendered, processInProcess (readAudioFile (input), settingsOf (preset))));

        // New for each preset, so no value carries over from the one before; `fresh` is never set
        // and supplies the defaults.
        crvd::CorvidAudioProcessor fresh, restored;
        juce::MemoryBlock saved;
        ASSERT_TRUE (state.loadFileAsData (saved));
        ASSERT_TRUE (restored.restoreStateInformation (saved.getData(), static_cast<int> (saved.getSize())));
        for (const auto* id : crvd::ids::all)
        {
            auto expected = fresh.parameters.getRawParameterValue (id)->load();
            // A parameter the preset does not list must come back at its default. The string_view
            // makes this compare the text of the IDs, not their addresses.
            for (const auto& [presetId, value] : preset.values)
                if (std::string_view (presetId) == id)
                    expected = value;
            // The tolerance is 1e-4 of the value but at least 1e-4: 0.05 for a cutoff of 500,
            // 0.0001 for a resonance of 0.032.
            EXPECT_NEAR (restored.parameters.getRawParameterValue (id)->load(), expected,
                         1.0e-4f * std::max (1.0f, std::abs (expected)))
                << id;
        }
    }
}

TEST_F (PresetOption, SetValuesApplyOnTopOfThePreset)
{
    const auto* preset = crvd::presets::findFactoryPreset ("Drum Bus Thump");
    ASSERT_NE (preset, nullptr);
    const auto run = runRender ({ "--preset", preset->name, "--set", "cutoff=3000", "--set", "noise=0", path (input),
                                  path (file ("out.wav")) });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    auto settings = settingsOf (*preset);
    // Added after the preset's own values, so for an ID in both, the preset's value comes first
    // and the --set value last, as on the command line.
    settings.push_back ({ "cutoff", 3000.0f });
    settings.push_back ({ "noise", 0.0f });
    EXPECT_TRUE (
        sameSamples (readAudioFile (file ("out.wav")).channels, processInProcess (readAudioFile (input), settings)));
}

TEST_F (PresetOption, AnUnknownNameIsRefusedWithTheListAndNothingIsWritten)
{
    // The start of a real name, a real name in the wrong case, and no name: neither a prefix nor a
    // difference of case is accepted as a match.
    for (const std::string name : { "Drum Bus", "drum bus thump", "" })
    {
        SCOPED_TRACE (name);
        const auto output = file ("out.wav");
        const auto run = runRender ({ "--preset", name, path (input), path (output) });
        EXPECT_EQ (run.exitCode, 2);
        // The list of names is required only when a name was given; an empty one must still be
        // refused and write nothing.
        if (! name.empty())
        {
            for (const auto& preset : factoryPresets())
                EXPECT_NE (run.err.find (std::string ("'") + preset.name + "'"), std::string::npos) << run.err;
        }
        EXPECT_FALSE (output.exists());
    }
}

TEST_F (PresetOption, RefusedBesideStateInAndGivenTwice)
{
    // The file exists, so the refusal cannot be put down to a missing one; its text only has to be
    // there, not to be a state.
    const auto state = file ("some.state");
    ASSERT_TRUE (state.replaceWithText ("not read"));
    // The second set also covers the --preset=NAME spelling, which counts as the same option given
    // again.
    for (const auto& arguments : { std::vector<std::string> { "--preset", "Default", "--state-in", path (state) },
                                   std::vector<std::string> { "--preset", "Default", "--preset=Snare Snap" } })
    {
        auto all = arguments;
        all.push_back (path (input));
        all.push_back (path (file ("out.wav")));
        const auto run = runRender (all);
        EXPECT_EQ (run.exitCode, 2) << run.err;
        EXPECT_NE (run.err.find ("--preset"), std::string::npos) << run.err;
        EXPECT_FALSE (file ("out.wav").exists());
    }
}

TEST_F (PresetOption, ListPresetsPrintsEveryNameAndWhatItIsFor)
{
    const auto run = runRender ({ "--list-presets" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    std::istringstream lines (run.out);
    std::string line;
    for (const auto& preset : factoryPresets())
    {
        ASSERT_TRUE (std::getline (lines, line));
        // Searching backwards from position 0 can match only at the start, so the line must begin
        // with the name.
        EXPECT_EQ (line.rfind (preset.name, 0), 0u) << line;
        EXPECT_NE (line.find (preset.purpose), std::string::npos) << line;
    }
    EXPECT_FALSE (std::getline (lines, line)) << "a line past the presets: " << line;
}
} // namespace
} // namespace rendertest
