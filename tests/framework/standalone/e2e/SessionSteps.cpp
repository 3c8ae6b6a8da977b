/*
 * These helpers drive a session and put their expectations straight into the running test through
 * gtest. Launching yields the main window's rectangle, which the switch and lamp helpers use to
 * turn panel coordinates into screen pixels and the closing helper uses to address its request. An
 * ASSERT in a void helper leaves that helper and not the calling test, so a test that must stop
 * there has to check for a fatal failure itself.
 */
#include "SessionSteps.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <thread>

namespace e2e
{
namespace
{
constexpr const char* kSettingsKeys[] = { "filterState", "audioSetup", "shouldMuteInput",
                                          "windowX",     "windowY",    "windowWidth" };
} // namespace

std::string currentTestName()
{
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    auto name = std::string (info->test_suite_name()) + "." + info->name();
    // Parameterised tests have slashes in both names, which would read as folders in a path:
    // Signals/StandaloneTermination becomes Signals_StandaloneTermination.
    for (auto& c : name)
        if (c == '/')
            c = '_';
    return name;
}

std::string missingKeys (juce::PropertiesFile& settings)
{
    std::string missing;
    for (const char* key : kSettingsKeys)
        if (! settings.containsKey (key))
            missing += std::string (missing.empty() ? "" : ", ") + key;
    return missing;
}

void expectState (const juce::String& filterState, const ParameterValues& expected, const std::string& hint,
                  double tolerance)
{
    const auto values = decodeState (filterState);
    ASSERT_TRUE (values.has_value()) << "\"filterState\" is not a state block: " << filterState;
    // Goes through the expected identifiers, so a map with four entries checks four values and
    // leaves the others alone. An identifier the processor lacks makes at() throw.
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (values->at (id), value, tolerance) << id << " in " << describe (*values) << hint;
}

void expectDefaultState (const juce::String& filterState)
{
    expectState (filterState, defaultParameterValues(), {}, 1.0e-4);
}

std::optional<WindowInfo> launchAndWaitForMainWindow (StandaloneSession& session)
{
    session.launch();
    std::string failure;
    auto window = session.waitForMainWindow (failure);
    if (! window)
        ADD_FAILURE() << failure;
    return window;
}

void closeCleanly (StandaloneSession& session, const WindowInfo& window)
{
    const auto status = session.closeAndWait (window);
    ASSERT_TRUE (status) << "the program did not end after the close request\n" << session.diagnostics();
    EXPECT_TRUE (testsupport::exitedCleanly (*status)) << testsupport::describeWaitStatus (*status) << "\n"
                                                       << session.diagnostics();
}

void startCentredAndCloseCleanly (StandaloneSession& session)
{
    const auto window = launchAndWaitForMainWindow (session);
    ASSERT_TRUE (window);
    // Each half is rounded down by itself. A window 801 wide on a desktop 1280 wide would give 640
    // - 400 = 240, where (1280 - 801) / 2 gives 239.
    EXPECT_EQ (window->x, VirtualDesktop::kWidth / 2 - window->width / 2);
    EXPECT_EQ (window->y, VirtualDesktop::kHeight / 2 - window->height / 2);
    closeCleanly (session, *window);
}

namespace
{
// Where a part of the panel lies on the screen: the panel fills the window's width and ends at its
// bottom, under the menu bar and notice.
juce::Rectangle<int> onScreen (const WindowInfo& window, const crvd::panel::Bounds& bounds)
{
    namespace panel = crvd::panel;
    // The width alone sets the scale for both axes. A window 1.5 times as wide as the canvas puts
    // a switch at x = 100 at 150 pixels from the window's left edge.
    const double scale = window.width / static_cast<double> (panel::kCanvasWidth);
    // Measured up from the bottom, so the heights of the menu bar and the notice need not be known
    // here.
    const int panelTop = window.height - juce::roundToInt (panel::kPanelHeight * scale);
    return juce::Rectangle<double> (bounds.x * scale, bounds.y * scale, bounds.width * scale, bounds.height * scale)
        .toNearestInt()
        .translated (window.x, window.y + panelTop);
}
} // namespace

void clickSwitch (StandaloneSession& session, const WindowInfo& window, const crvd::panel::Bounds& switchBounds)
{
    const auto centre = onScreen (window, switchBounds).getCentre();
    session.display().click (centre.x, centre.y);
}

bool toggleSwitchAndWaitForItsLamp (StandaloneSession& session, const WindowInfo& window,
                                    const crvd::panel::Bounds& switchBounds, const crvd::panel::Bounds& lampBounds)
{
    const auto lamp = onScreen (window, lampBounds);
    const auto lampPixels = [&]
    {
        return session.display().pixels (lamp.getX(), lamp.getY(), lamp.getWidth(), lamp.getHeight());
    };
    // The picture has to be taken before the click, or a quick change of the lamp would already be
    // in it and the wait would run its full 10 s.
    const auto before = lampPixels();
    clickSwitch (session, window, switchBounds);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (lampPixels() != before)
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }
    return false;
}
} // namespace e2e
