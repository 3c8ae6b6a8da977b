// What a producer sees of Corvid's LV2 build in Ardour: each parameter's control at its value from
// the moment the plug-in is added, after a change and after the session is reopened; its range,
// scale and unit in the numbers the panel shows; the one factory preset; and a session saved
// before the parameters were control ports.

#include "ArdourSessionTest.h"

#include "lv2/CorvidBundle.h"

#include "source/processor/stages/lofi/NoiseSource.h"
#include "source/processor/parameters/ParameterIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
using daw::Controls;
using lv2test::Setting;

struct ExpectedControl
{
    const char* id;
    double shownDefault, lower, upper;
    bool toggled, logarithmic;
    const char* unit; // the end of Ardour's print format; nullptr: a bare number
};

// As the panel shows them: Cutoff in Hz on a logarithmic scale, Resonance 1.0 to 20.0, Attack 0
// to 100, the levels in dB, the five switches as toggles.
constexpr ExpectedControl kControls[] = {
    { crvd::ids::cutoff, 500.0, 20.0, 20000.0, false, true, " Hz" },
    { crvd::ids::resonance, 3.2, 1.0, 20.0, false, false, nullptr },
    { crvd::ids::envelopeAmount, 100.0, 0.0, 100.0, false, false, nullptr },
    { crvd::ids::threshold, -35.0, -80.0, -10.0, false, false, " dB" },
    { crvd::ids::outputLevel, 0.0, -48.0, 12.0, false, false, " dB" },
    { crvd::ids::bypass, 0.0, 0.0, 1.0, true, false, nullptr },
    { crvd::ids::bit12, 1.0, 0.0, 1.0, true, false, nullptr },
    { crvd::ids::monoSum, 0.0, 0.0, 1.0, true, false, nullptr },
    { crvd::ids::saturation, 1.0, 0.0, 1.0, true, false, nullptr },
    { crvd::ids::noise, 1.0, 0.0, 1.0, true, false, nullptr },
};

bool near (double actual, double expected)
{
    return std::abs (actual - expected) <= 1e-4 * std::max (1.0, std::abs (expected));
}

bool endsWith (const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare (text.size() - end.size(), end.size(), end) == 0;
}

// Every control shows its setting, and those not set their default.
testing::AssertionResult showValues (const Controls& described, const std::vector<Setting>& settings)
{
    if (described.size() != std::size (kControls))
        return testing::AssertionFailure()
               << "Ardour shows " << described.size() << " controls, not " << std::size (kControls);
    for (const auto& control : kControls)
    {
        const auto it = described.find (daw::controlNameOf (control.id));
        if (it == described.end())
            return testing::AssertionFailure() << "no control " << daw::controlNameOf (control.id);
        auto expected = control.shownDefault;
        for (const auto& s : settings)
            if (std::string (s.id) == control.id)
                expected = lv2test::hostValueOf (s);
        if (! near (it->second.value, expected))
            return testing::AssertionFailure()
                   << it->first << " shows " << it->second.value << " instead of " << expected;
    }
    return testing::AssertionSuccess();
}

// Away from the defaults, with the effect on so that it is heard.
std::vector<Setting> awayFromDefaultsAndOn()
{
    auto settings = lv2test::kAwayFromDefaults;
    settings.erase (std::remove_if (settings.begin(), settings.end(),
                                    [] (const Setting& s) { return std::string (s.id) == crvd::ids::bypass; }),
                    settings.end());
    return settings;
}

using ArdourLv2ControlsTest = daw::ArdourSessionTest;

TEST_F (ArdourLv2ControlsTest, ShowEveryParameterInThePanelsNumbersWithItsScaleAndUnit)
{
    const auto described = createSession ("LV2", false, {});
    EXPECT_TRUE (showValues (described, {})) << "a new instance's controls show its defaults";
    for (const auto& expected : kControls)
    {
        const auto name = daw::controlNameOf (expected.id);
        SCOPED_TRACE (name);
        const auto it = described.find (name);
        ASSERT_NE (it, described.end());
        const auto& control = it->second;
        EXPECT_TRUE (near (control.normal, expected.shownDefault)) << control.normal;
        EXPECT_TRUE (near (control.lower, expected.lower)) << control.lower;
        EXPECT_TRUE (near (control.upper, expected.upper)) << control.upper;
        EXPECT_EQ (control.toggled, expected.toggled);
        EXPECT_EQ (control.logarithmic, expected.logarithmic) << "a lane or slider spends its travel evenly by ear";
        EXPECT_TRUE (expected.unit != nullptr ? endsWith (control.printFormat, expected.unit)
                                              : control.printFormat.empty())
            << "shown as \"" << control.printFormat << "\"";
    }

    // Ardour files the plug-in under its class, with its maker.
    const auto listing = pluginListing();
    EXPECT_NE (listing.category.find ("Filter"), std::string::npos) << listing.category;
    EXPECT_EQ (listing.maker, "Quarry Lane Systems");
}

TEST_F (ArdourLv2ControlsTest, ShowEveryParameterAtItsValueWhenChangedAndAfterReopening)
{
    const auto settings = lv2test::kAwayFromDefaults;
    EXPECT_TRUE (showValues (createSession ("LV2", false, daw::asControlSettings (settings)), settings));
    EXPECT_TRUE (showValues (reopenAndSave(), settings));
}

// The factory preset sets what it names: every parameter back to its default, in Ardour's controls
// and in the sound (the hiss of two instances differs: each has its own).
TEST_F (ArdourLv2ControlsTest, ChoosingThePresetDefaultSetsEveryParameterToItsDefault)
{
    createSession ("LV2", false, daw::asControlSettings (awayFromDefaultsAndOn()));
    EXPECT_TRUE (showValues (choosePreset ("Default"), {}));
    EXPECT_TRUE (exportAfterLeadInEquals ("preset.wav", corvidRender ({}), 2.0f * 6.0f * crvd::NoiseSource::kScale));
}

// A session saved while the parameters were patch properties keeps its values in the plug-in's
// state alone; reopened now, the plug-in sounds as it was saved.
TEST_F (ArdourLv2ControlsTest, ASessionSavedBeforeTheParametersWerePortsSoundsAsSaved)
{
    adoptSession (std::filesystem::path (CORVID_DAW_SESSIONS_DIR) / "corvid-before-ports", "corvid-before-ports");
    EXPECT_TRUE (exportAfterLeadInEquals ("adopted.wav", corvidRender (awayFromDefaultsAndOn())));
}
} // namespace
