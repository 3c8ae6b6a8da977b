/*
 * Checks the window helpers without opening a window. For the buttons, a plain component stands in
 * as the parent and the visibility flags of its children are read back. The placement functions
 * turn rectangles into a point, so made-up screens are enough to test them.
 */
#include "framework/standalone/NativeChromeWindow.h"

#include <gtest/gtest.h>

namespace
{
using qlk::standalone::centredWindowPosition;
using qlk::standalone::clampedWindowPosition;

TEST (HideTextButtonsLabelled, HidesOnlyDirectTextButtonChildrenWithExactlyThatText)
{
    juce::Component window;
    juce::TextButton options ("Options"), optionsWithSpace ("Options "), settings ("Settings...");
    juce::ToggleButton optionsToggle ("Options");
    juce::Component inner;
    juce::TextButton nestedOptions ("Options");
    // Components start out invisible, so without this the check on `options` would pass even if
    // nothing had been hidden.
    for (auto* child : std::initializer_list<juce::Component*> { &options, &optionsWithSpace, &settings, &optionsToggle, &inner })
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
    // A 736 x 391 window can go no further than (544, 633) on the first screen. One larger than
    // the area lands on the area's top left corner.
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
    // Half the area minus half the size, the latter rounded down: 512 - 195 = 317. Halving the
    // difference instead, 633 / 2, would give 316.
    EXPECT_EQ (centredWindowPosition (736, 391, { 0, 0, 1280, 1024 }), juce::Point<int> (272, 317));
    EXPECT_EQ (centredWindowPosition (737, 392, { 1280, 40, 1920, 1040 }), juce::Point<int> (1280 + 960 - 368, 40 + 520 - 196));
}
} // namespace
