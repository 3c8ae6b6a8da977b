/*
 * Checks the look and feel's colour table and its toggle button drawing, which must leave no mark.
 * The button is tried first by calling the drawing method directly with each mix of highlight and
 * press, then through JUCE's own component painting, which reaches the same look and feel through
 * the button.
 */
#include "support/PixelProbe.h"

#include "framework/ui/Palette.h"
#include "source/editor/SSM2044LookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
using crvd::SSM2044LookAndFeel;

// The label colours are set on top of the framework's table, so the combo box and popup menu
// entries must still hold the palette's values.
TEST (SSM2044Colours, WhiteLabelTextOnTransparentBackgroundOverTheFrameworkTable)
{
    SSM2044LookAndFeel lookAndFeel;

    EXPECT_EQ (lookAndFeel.findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
    EXPECT_EQ (lookAndFeel.findColour (juce::Label::backgroundColourId), juce::Colour (0x00000000));
    EXPECT_EQ (lookAndFeel.findColour (juce::ComboBox::backgroundColourId), qlk::ui::palette::surface);
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId), qlk::ui::palette::accent);
}

TEST (SSM2044ToggleButton, LeavesItsAreaUntouched)
{
    SSM2044LookAndFeel lookAndFeel;
    // An opaque mid-tone, against which both black and white paint would show.
    const auto background = juce::Colour (0xff7a5c3e);

    juce::ToggleButton button ("Bypass");
    button.setLookAndFeel (&lookAndFeel);
    button.setBounds (0, 0, 40, 40);
    button.setToggleState (true, juce::dontSendNotification);

    for (auto highlighted : { false, true })
        for (auto down : { false, true })
        {
            const auto image = testsupport::paintImage (
                40, 40, [&] (juce::Graphics& g) { lookAndFeel.drawToggleButton (g, button, highlighted, down); },
                background);
            // An empty rectangle means that no pixel differs from the background.
            EXPECT_EQ (testsupport::paintedBounds (image, background), juce::Rectangle<int>()) << highlighted << down;
        }

    // Painted the way JUCE paints it, on and off, enabled and not.
    for (auto on : { false, true })
        for (auto enabled : { false, true })
        {
            button.setToggleState (on, juce::dontSendNotification);
            button.setEnabled (enabled);
            const auto image = testsupport::paintImage (
                40, 40, [&] (juce::Graphics& g) { button.paintEntireComponent (g, false); }, background);
            EXPECT_EQ (testsupport::paintedBounds (image, background), juce::Rectangle<int>()) << on << enabled;
        }

    // The button does not own the look and feel, so it lets go of it before both locals are
    // destroyed.
    button.setLookAndFeel (nullptr);
}
} // namespace
