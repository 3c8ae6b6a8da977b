// The standalone's Presets menu, driven as a user does: the menu bar's "Presets" opens the list of
// factory presets, and choosing one sets its state, which the program saves when it closes.

#include "ProcessorState.h"
#include "SessionSteps.h"
#include "StandaloneSession.h"

#include "source/presets/FactoryPresets.h"
#include "source/processor/parameters/ParameterIds.h"

#include <gtest/gtest.h>

namespace e2e
{
namespace
{
// Away from every preset's values, so that choosing any one of them shows in the saved state.
const ParameterValues kBeforeChoosing { { crvd::ids::cutoff, 7777.0f },       { crvd::ids::resonance, 0.19f },
                                        { crvd::ids::envelopeAmount, 0.33f }, { crvd::ids::threshold, -70.0f },
                                        { crvd::ids::outputLevel, -20.0f },   { crvd::ids::saturation, 0.0f } };

// The preset's values, every parameter it leaves out at its default.
ParameterValues valuesOf (const crvd::presets::FactoryPreset& preset)
{
    auto values = defaultParameterValues();
    for (const auto& [id, value] : preset.values)
        values[id] = value;
    return values;
}

// The menu bar lies above the panel; "Presets" is its second item, right of "Audio".
constexpr int kMenuBarMiddle = 9;
constexpr int kPresetsMenuX = 100;

TEST (StandalonePresetsMenu, ChoosingAPresetSetsItsStateWhichTheProgramSavesOnClosing)
{
    StandaloneSession session (currentTestName());
    const auto displayFailure = session.startDisplay();
    ASSERT_TRUE (displayFailure.empty()) << displayFailure;
    {
        auto settings = session.openSettings();
        settings->setValue ("filterState", encodedStateWith (kBeforeChoosing));
        ASSERT_TRUE (settings->save());
    }

    const auto& presets = crvd::presets::factoryPresets();
    constexpr std::size_t kChosen = 2;
    ASSERT_GT (presets.size(), kChosen);
    const auto window = launchAndWaitForMainWindow (session);
    ASSERT_TRUE (window);

    session.display().click (window->x + kPresetsMenuX, window->y + kMenuBarMiddle);
    const auto popup = session.display().waitForPopup (std::chrono::seconds (5));
    ASSERT_TRUE (popup) << "clicking \"Presets\" opened no menu\n" << session.diagnostics();
    std::string failure;
    ASSERT_TRUE (session.display().screenshot (session.screenshotPath ("presets-menu"), failure)) << failure;
    // The items stand one under the other, of equal height, filling the menu.
    const double itemHeight = static_cast<double> (popup->height) / static_cast<double> (presets.size());
    session.display().click (popup->x + popup->width / 2,
                             popup->y + static_cast<int> (itemHeight * (static_cast<double> (kChosen) + 0.5)));
    ASSERT_TRUE (session.display().screenshot (session.screenshotPath ("preset-chosen"), failure)) << failure;

    closeCleanly (session, *window);
    expectState (session.openSettings()->getValue ("filterState"), valuesOf (presets[kChosen]),
                 std::string ("after choosing ") + presets[kChosen].name);
}
} // namespace
} // namespace e2e
