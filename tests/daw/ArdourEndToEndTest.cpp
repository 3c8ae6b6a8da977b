// Corvid's sound in Ardour: the session's export is compared with corvid-render on the track's own
// audio, then the session is reopened and saved in a new process and exported again.

#include "ArdourSessionTest.h"

#include "lv2/CorvidBundle.h"

#include "source/presets/FactoryPresets.h"
#include "source/processor/parameters/ParameterIds.h"

#include <gtest/gtest.h>

namespace
{
using daw::ArdourSessionTest;
using lv2test::Setting;

// Corvid in Ardour sounds like corvid-render with the same settings, and the same again after the
// session is reopened and saved in another process.
class ArdourExportTest : public ArdourSessionTest
{
protected:
    // The export sounds as `expected`, which must differ from `unchanged` (else the comparison
    // proves nothing), before and after the session is reopened.
    void expectExportedAndRestored (const lv2host::Signal& expected, const lv2host::Signal& unchanged)
    {
        ASSERT_FALSE (expected.empty());
        ASSERT_FALSE (lv2test::closeSamples (fromLeadIn (expected), fromLeadIn (unchanged), 0.01f))
            << "the export would sound as without the settings, so proves nothing";
        const auto exported = exportSession ("export.wav");
        EXPECT_TRUE (lv2test::closeSamples (fromLeadIn (exported), fromLeadIn (expected)));

        reopenAndSave();
        EXPECT_TRUE (lv2test::closeSamples (exportSession ("reopened.wav"), exported))
            << "the reopened session sounds different: the plug-in's state was not restored";
    }

    void expectRenderedAndRestored (const std::vector<Setting>& settings)
    {
        expectExportedAndRestored (corvidRender (settings), trackAudio());
    }
};

using ArdourLv2Test = ArdourExportTest;

TEST_F (ArdourLv2Test, ExportEqualsCorvidRenderAndAgainAfterReopening)
{
    const std::vector<Setting> settings { { crvd::ids::cutoff, 1200.0f },   { crvd::ids::resonance, 0.1f },
                                          { crvd::ids::threshold, -40.0f }, { crvd::ids::outputLevel, -3.0f },
                                          { crvd::ids::monoSum, 1.0f },     { crvd::ids::noise, 0.0f } };
    const auto described = createSession ("LV2", false, daw::asControlSettings (settings));
    ASSERT_EQ (described.size(), 10u) << "Ardour does not see Corvid's ten parameters";
    expectRenderedAndRestored (settings);
}

using ArdourVst3Test = ArdourExportTest;

TEST_F (ArdourVst3Test, ExportEqualsCorvidRenderAndAgainAfterReopening)
{
    // Ardour sets VST3 parameters normalised; half-way is, in the parameters' own units and on
    // their steps, what corvid-render is given.
    const auto described = createSession (
        "VST3", false, { "Cutoff=0.5", "Resonance=0.5", "Threshold=0.5", "Output Level=0.5", "Noise=0" });
    ASSERT_EQ (described.count ("Cutoff"), 1u) << "Ardour does not see Corvid's VST3 parameters";
    expectRenderedAndRestored ({ { crvd::ids::cutoff, 2002.3f },
                                 { crvd::ids::resonance, 0.105f },
                                 { crvd::ids::threshold, -45.0f },
                                 { crvd::ids::outputLevel, -18.0f },
                                 { crvd::ids::noise, 0.0f } });
}

// A test run for each of Corvid's builds in Ardour.
class ArdourFormatTest : public ArdourSessionTest, public testing::WithParamInterface<const char*>
{
};

// The host's own bypass (the plug-in deactivated in Ardour) passes the track through unchanged,
// with every colouring stage of Corvid's left on, noise included.
using ArdourHostBypassTest = ArdourFormatTest;

TEST_P (ArdourHostBypassTest, ExportIsTheTrackUnchanged)
{
    createSession (GetParam(), true, {});
    ASSERT_FALSE (HasFailure());
    EXPECT_TRUE (exportAfterLeadInEquals ("export.wav", trackAudio()));
}

INSTANTIATE_TEST_SUITE_P (Formats, ArdourHostBypassTest, testing::Values ("LV2", "VST3"));

// Ardour lists every factory preset of each build by its name: the LV2 bundle's, and the .vstpreset
// files in ~/.vst3/presets/<vendor>/<plug-in>.
using ArdourPresetListTest = ArdourFormatTest;

TEST_P (ArdourPresetListTest, ListsEveryFactoryPresetByItsName)
{
    createSession (GetParam(), false, {});
    ASSERT_FALSE (HasFailure());
    std::vector<std::string> names;
    for (const auto& preset : crvd::presets::factoryPresets())
        names.push_back (preset.name);
    EXPECT_EQ (listedPresets (names), names);
}

INSTANTIATE_TEST_SUITE_P (Formats, ArdourPresetListTest, testing::Values ("LV2", "VST3"));

// A factory preset chosen by its name sounds exactly as corvid-render --preset of the name (one
// without hiss, whose two instances would differ), also after the session is reopened. Only the
// LV2 build: Ardour 7.3's headless Lua tool waits forever in a VST3 controller's restart request,
// which a preset's state brings (tests/vst3's host sets every .vstpreset file instead).
TEST_F (ArdourLv2Test, APresetChosenByNameSoundsAsCorvidRenderWithIt)
{
    createSession ("LV2", false, {});
    const auto* chosen = crvd::presets::findFactoryPreset ("Snare Snap");
    ASSERT_NE (chosen, nullptr);
    choosePreset (chosen->name);
    expectExportedAndRestored (corvidRender ({}, chosen->name), corvidRender ({}));
}

// Without any plug-in the export is the track itself: what the comparisons above stand on.
using ArdourTest = ArdourSessionTest;

TEST_F (ArdourTest, WithoutAPlugInTheExportIsTheTrackUnchanged)
{
    createSession ("none", false, {});
    EXPECT_TRUE (exportAfterLeadInEquals ("export.wav", trackAudio()));
}
} // namespace
