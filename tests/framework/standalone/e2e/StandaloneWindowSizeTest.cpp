// The window's size between runs, through the real program under Xvfb: a size the user dragged
// comes back on the next run; a saved one is kept within the screen and the panel's limits, at the
// panel's proportions; a missing or nonsense one gives the size the window opens at.
#include "SessionSteps.h"
#include "StandaloneSession.h"

#include "source/editor/PanelGeometry.h"

#include "support/CaseTable.h"

#include <gtest/gtest.h>

#include <thread>

namespace e2e
{
namespace
{
namespace panel = crvd::panel;

// The panel's height at a width, as its fixed aspect ratio makes it.
int panelHeightFor (int width)
{
    return juce::roundToInt (width / (panel::kCanvasWidth / static_cast<double> (panel::kPanelHeight)));
}

class WindowSize : public testing::Test
{
protected:
    StandaloneSession session { currentTestName() };

    // The window once its width is no longer `width` and it has settled again.
    std::optional<WindowInfo> waitForOtherWidth (int width)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (const auto window = session.display().findWindow (kProgramName.toStdString());
                window && window->width != width)
                return session.display().waitForSettledWindow (kProgramName.toStdString(), std::chrono::seconds (10));
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
        }
        return std::nullopt;
    }
};

TEST_F (WindowSize, ADraggedSizeComesBackOnTheNextRun)
{
    const auto displayFailure = session.startDisplay();
    ASSERT_TRUE (displayFailure.empty()) << displayFailure;
    const auto opened = launchAndWaitForMainWindow (session);
    ASSERT_TRUE (opened);

    // The editor's resize corner sits at the window's bottom right.
    const int cornerX = opened->x + opened->width - 4, cornerY = opened->y + opened->height - 4;
    session.display().drag (cornerX, cornerY, cornerX - 200, cornerY - 90);
    const auto resized = waitForOtherWidth (opened->width);
    ASSERT_TRUE (resized) << "dragging the resize corner did not resize the window\n" << session.diagnostics();
    ASSERT_LT (resized->width, opened->width - 100);
    EXPECT_NEAR (opened->height - resized->height, panelHeightFor (opened->width) - panelHeightFor (resized->width), 1)
        << "the window did not keep the panel's proportions";
    ASSERT_NO_FATAL_FAILURE (closeCleanly (session, *resized));
    EXPECT_EQ (session.openSettings()->getIntValue ("windowWidth"), resized->width);

    const auto reopened = launchAndWaitForMainWindow (session);
    ASSERT_TRUE (reopened);
    EXPECT_EQ (reopened->width, resized->width);
    EXPECT_EQ (reopened->height, resized->height);
    EXPECT_EQ (reopened->x, resized->x);
    EXPECT_EQ (reopened->y, resized->y);
    ASSERT_NO_FATAL_FAILURE (closeCleanly (session, *reopened));
}

enum class Expect
{
    openingSize,   // what the window opens at without a saved width
    width,         // exactly `width`
    screensHeight, // as tall as the screen, narrower than it
};

struct SavedSizeCase
{
    const char* name;
    int screenWidth, screenHeight;
    const char* saved; // windowWidth as the file holds it; nullptr: no such key
    Expect expect;
    int width = 0;
    friend void PrintTo (const SavedSizeCase& c, std::ostream* os) { *os << c.name; }
};

using StandaloneSavedWindowSize = testsupport::ForEachCase<WindowSize, SavedSizeCase>;

TEST_P (StandaloneSavedWindowSize, IsKeptOnTheScreenAndWithinThePanelsLimits)
{
    const auto& c = GetParam();
    const auto displayFailure = session.startDisplay (c.screenWidth, c.screenHeight);
    ASSERT_TRUE (displayFailure.empty()) << displayFailure;

    // A first run on this screen: the opening size, and how much taller the window is than the panel.
    const auto opened = launchAndWaitForMainWindow (session);
    ASSERT_TRUE (opened);
    const int chrome = opened->height - panelHeightFor (opened->width);
    ASSERT_NO_FATAL_FAILURE (closeCleanly (session, *opened));
    {
        auto settings = session.openSettings();
        if (c.saved != nullptr)
            settings->setValue ("windowWidth", c.saved);
        else
            settings->removeValue ("windowWidth");
        ASSERT_TRUE (settings->save());
    }

    const auto window = launchAndWaitForMainWindow (session);
    ASSERT_TRUE (window);
    switch (c.expect)
    {
        case Expect::openingSize:
            EXPECT_EQ (window->width, opened->width);
            EXPECT_EQ (window->height, opened->height);
            break;
        case Expect::width: EXPECT_EQ (window->width, c.width); break;
        case Expect::screensHeight:
            EXPECT_EQ (window->height, c.screenHeight);
            EXPECT_LT (window->width, c.screenWidth);
            break;
    }
    EXPECT_NEAR (window->height - chrome, panelHeightFor (window->width), 1) << "not at the panel's proportions";
    if (c.expect != Expect::openingSize)
    {
        EXPECT_GE (window->x, 0);
        EXPECT_GE (window->y, 0);
        EXPECT_LE (window->x + window->width, c.screenWidth);
        EXPECT_LE (window->y + window->height, c.screenHeight);
    }

    ASSERT_NO_FATAL_FAILURE (closeCleanly (session, *window));
    EXPECT_EQ (session.openSettings()->getValue ("windowWidth"), juce::String (window->width));
}

INSTANTIATE_TEST_SUITE_P (
    Saved, StandaloneSavedWindowSize,
    testing::Values (
        SavedSizeCase { "Missing", 1280, 1024, nullptr, Expect::openingSize },
        SavedSizeCase { "NotANumber", 1280, 1024, "wide", Expect::openingSize },
        SavedSizeCase { "Zero", 1280, 1024, "0", Expect::openingSize },
        SavedSizeCase { "Negative", 1280, 1024, "-300", Expect::openingSize },
        SavedSizeCase { "NumberWithAUnit", 1280, 1024, "600px", Expect::openingSize },
        SavedSizeCase { "Narrower", 1280, 1024, "600", Expect::width, 600 },
        SavedSizeCase { "WiderThanThePanelAtFullSize", 1280, 1024, "5000", Expect::width, panel::kCanvasWidth },
        SavedSizeCase { "NarrowerThanThePanelAtHalfSize", 1280, 1024, "100", Expect::width, panel::kCanvasWidth / 2 },
        SavedSizeCase { "WiderThanTheScreen", 800, 600, "5000", Expect::width, 800 },
        SavedSizeCase { "TooTallForTheScreen", 1000, 300, "5000", Expect::screensHeight },
        SavedSizeCase { "BeyondAnyInt", 800, 600, "99999999999999999999", Expect::width, 800 }),
    testsupport::CaseName());
} // namespace
} // namespace e2e
