/*
 * Checks how a standalone window is dressed and placed. One test hides buttons by their label; the
 * others feed plain rectangles and strings to the placement functions. savedWindowWidth turns text
 * into a number or nothing, restoredEditorSize turns such a width into an editor size that
 * respects the constrainer and the user area, and the position functions clamp or centre a window
 * in that area.
 */
#include "framework/standalone/NativeChromeWindow.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <utility>

namespace
{
using qlk::standalone::centredWindowPosition;
using qlk::standalone::clampedWindowPosition;
using qlk::standalone::restoredEditorSize;
using qlk::standalone::savedWindowWidth;

// The match is by type, by exact text and by direct parenthood: a trailing space, a toggle button
// or a button one level down is left visible.
TEST (HideTextButtonsLabelled, HidesOnlyDirectTextButtonChildrenWithExactlyThatText)
{
    juce::Component window;
    juce::TextButton options ("Options"), optionsWithSpace ("Options "), settings ("Settings...");
    juce::ToggleButton optionsToggle ("Options");
    juce::Component inner;
    juce::TextButton nestedOptions ("Options");
    for (auto* child :
         std::initializer_list<juce::Component*> { &options, &optionsWithSpace, &settings, &optionsToggle, &inner })
        window.addAndMakeVisible (child);
    inner.addAndMakeVisible (nestedOptions);

    qlk::standalone::hideTextButtonsLabelled (window, "Options");

    EXPECT_FALSE (options.isVisible());
    EXPECT_TRUE (optionsWithSpace.isVisible());
    EXPECT_TRUE (settings.isVisible());
    EXPECT_TRUE (optionsToggle.isVisible());
    EXPECT_TRUE (nestedOptions.isVisible());
}

struct ClampCase
{
    const char* what;
    juce::Rectangle<int> saved;
    juce::Rectangle<int> userArea;
    juce::Point<int> expected;
};

TEST (WindowPlacement, SavedPositionIsClampedIntoTheUserArea)
{
    const juce::Rectangle<int> screen { 0, 0, 1280, 1024 };
    const juce::Rectangle<int> secondScreen { 1280, 0, 1920, 1080 };
    // A window that fits is moved only as far as needed: x 1000 becomes 1280 - 736 = 544. One
    // larger than the area cannot fit, and its top left corner takes the area's.
    const ClampCase cases[] = {
        { "inside", { 100, 80, 736, 391 }, screen, { 100, 80 } },
        { "past the bottom right", { 5000, 4000, 736, 391 }, screen, { 1280 - 736, 1024 - 391 } },
        { "past the top left", { -3000, -2000, 736, 391 }, screen, { 0, 0 } },
        { "partly off the right edge", { 1000, 20, 736, 391 }, screen, { 1280 - 736, 20 } },
        { "wider and taller than the area", { 300, 300, 1500, 1100 }, screen, { 0, 0 } },
        { "on a display that does not start at 0", { 1200, -50, 736, 391 }, secondScreen, { 1280, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (clampedWindowPosition (c.saved, c.userArea), c.expected) << c.what;
}

TEST (WindowPlacement, CentresOnTheUserArea)
{
    // Half the window's size, rounded down, is taken from the area's centre: 512 - 195 = 317 for a
    // height of 391.
    EXPECT_EQ (centredWindowPosition (736, 391, { 0, 0, 1280, 1024 }), juce::Point<int> (272, 317));
    EXPECT_EQ (centredWindowPosition (737, 392, { 1280, 40, 1920, 1040 }),
               juce::Point<int> (1280 + 960 - 368, 40 + 520 - 196));
}

TEST (WindowPlacement, SavedWidthIsAPositiveWholeNumberOrNothing)
{
    constexpr int largest = std::numeric_limits<int>::max();
    // Only digits are accepted. A number too large for an int becomes the largest int rather than
    // nothing, so whatever uses the width has to cope with that value.
    const std::pair<const char*, std::optional<int>> cases[] = {
        { "736", 736 },
        { "1", 1 },
        { "0736", 736 },
        { "99999999999999999999", largest },
        { "", std::nullopt },
        { "0", std::nullopt },
        { "-300", std::nullopt },
        { "+736", std::nullopt },
        { "736px", std::nullopt },
        { " 736", std::nullopt },
        { "736.0", std::nullopt },
        { "1e3", std::nullopt },
        { "wide", std::nullopt },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (savedWindowWidth (text), expected) << '"' << text << '"';
}

// Limits as a resizable panel has them: half to full size of a 920 x 421 design (210.5 rows
// rounded to even), at its proportions.
struct PanelLimits : juce::ComponentBoundsConstrainer
{
    PanelLimits()
    {
        setSizeLimits (460, 210, 920, 421);
        setFixedAspectRatio (920.0 / 421.0);
    }
};

struct EditorSizeCase
{
    const char* what;
    int savedWidth;
    // What the window adds around the editor, as width and height.
    juce::Point<int> chrome;
    juce::Rectangle<int> userArea;
    juce::Rectangle<int> expected;
};

TEST (WindowPlacement, RestoredEditorSizeKeepsTheEditorsLimitsAndFitsTheUserArea)
{
    const juce::Rectangle<int> screen { 0, 0, 1280, 1024 };
    const juce::Point<int> menuAndNotice { 0, 54 };
    // The saved width includes the chrome: 610 - 10 leaves 600 for the editor, and 600 * 421 / 920
    // = 274.6 gives 275 rows. The minimum size wins over the user area, so on a 400 x 200 screen
    // the editor stays 460 x 210.
    const EditorSizeCase cases[] = {
        { "as saved", 600, menuAndNotice, screen, { 600, 275 } },
        { "the chrome's width is not the editor's", 610, { 10, 54 }, screen, { 600, 275 } },
        { "beyond the editor's maximum", 5000, menuAndNotice, screen, { 920, 421 } },
        { "below the editor's minimum", 100, menuAndNotice, screen, { 460, 210 } },
        { "wider than a narrow screen", 5000, menuAndNotice, { 0, 0, 800, 600 }, { 800, 366 } },
        // 246 rows under the chrome hold the panel at 537 wide.
        { "taller than a low screen", 5000, menuAndNotice, { 0, 0, 1000, 300 }, { 537, 246 } },
        { "on a second display", 5000, menuAndNotice, { 1280, 30, 700, 1000 }, { 700, 320 } },
        { "a screen smaller than the minimum", 5000, menuAndNotice, { 0, 0, 400, 200 }, { 460, 210 } },
        { "the largest int", std::numeric_limits<int>::max(), menuAndNotice, { 0, 0, 800, 600 }, { 800, 366 } },
    };
    for (const auto& c : cases)
    {
        PanelLimits limits;
        const auto size = restoredEditorSize (c.savedWidth, { 0, 0, 736, 337 }, c.chrome, c.userArea, limits);
        EXPECT_EQ (size, c.expected) << c.what << ": " << size.toString();
    }
}

TEST (WindowPlacement, RestoredEditorSizeWithoutAFixedAspectRatioKeepsTheHeightThatFits)
{
    juce::ComponentBoundsConstrainer limits;
    limits.setSizeLimits (200, 100, 2000, 2000);
    // Without a ratio the height comes from the current bounds, not from the width: 400 fits into
    // 1024 - 30. On the 300-row screen only 270 remain.
    EXPECT_EQ (restoredEditorSize (900, { 0, 0, 500, 400 }, { 0, 30 }, { 0, 0, 1280, 1024 }, limits),
               juce::Rectangle<int> (900, 400));
    EXPECT_EQ (restoredEditorSize (900, { 0, 0, 500, 400 }, { 0, 30 }, { 0, 0, 1280, 300 }, limits),
               juce::Rectangle<int> (900, 270));
}
} // namespace
