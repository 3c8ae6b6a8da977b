/*
 * Paints combo boxes through drawComboBox and checks the fill, the outline, the arrow and the
 * place of the text. Colours are looked up through the box, so the tests attach the look and feel
 * to supply defaults and set colours on the box to override them. The arrow is measured on an
 * enlarged image with the outline hidden, because its edges fall between whole pixels.
 */
#include "support/PixelProbe.h"

#include "framework/ui/Fonts.h"
#include "framework/ui/KeelLookAndFeel.h"
#include "framework/ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
using namespace qlk::ui;
using testsupport::coloursMatch;

// The size is read from the box, so the box must be sized before this call. scale enlarges the
// image while the drawing keeps its logical coordinates.
juce::Image paintComboBox (KeelLookAndFeel& lookAndFeel, juce::ComboBox& box, float scale = 1.0f)
{
    return testsupport::paintScaled (box.getWidth(), box.getHeight(), scale,
                                     [&] (juce::Graphics& g)
                                     {
                                         // The button arguments and the button-down flag are ignored; pass values that would show.
                                         lookAndFeel.drawComboBox (g, box.getWidth(), box.getHeight(), true, 3, 4, 5, 6,
                                                                   box);
                                     });
}

TEST (KeelComboBox, UnfocusedBoxIsFlatWithOnePixelMutedOutline)
{
    KeelLookAndFeel lookAndFeel;
    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);
    box.setSize (120, 24);

    const auto image = paintComboBox (lookAndFeel, box);
    // In each channel, 0x88 at alpha 0x80 over 0x33 gives about 51 + 85 * 128 / 255 = 94.
    const auto outline = palette::surface.overlaidWith (juce::Colour (0x80888888));

    // x = 40 is clear of the arrow, which spans about 105 to 115 in a box of this size.
    EXPECT_TRUE (coloursMatch (image.getPixelAt (40, 12), palette::surface));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (1, 1), palette::surface));
    for (auto p : { juce::Point<int> (0, 0), { 0, 12 }, { 40, 0 }, { 40, 23 }, { 119, 12 }, { 119, 23 } })
        EXPECT_TRUE (coloursMatch (image.getPixelAt (p.x, p.y), outline, 2)) << p.toString();

    // The look and feel is declared before the box and so outlives it; detaching here means the
    // box no longer refers to it when both are destroyed.
    box.setLookAndFeel (nullptr);
}

TEST (KeelComboBox, FillAndColoursComeFromTheBox)
{
    KeelLookAndFeel lookAndFeel;
    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);
    box.setSize (120, 24);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff102030));
    box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xffff0000));

    const auto image = paintComboBox (lookAndFeel, box);

    EXPECT_TRUE (coloursMatch (image.getPixelAt (40, 12), juce::Colour (0xff102030)));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (0, 12), juce::Colour (0xffff0000)));

    box.setLookAndFeel (nullptr);
}

// The chevron's end points are x0 = width - a - 6 and x0 + a, with a = min (height * 0.35, 10).
// Its strokes are 2 wide with butt ends, and both slope as 0.5 a across to 0.6 a down, so each end
// reaches 0.6 / |(0.5, 0.6)| = 0.768 px beyond its end point horizontally.
TEST (KeelComboBox, ArrowSizeAndPositionFollowTheHeight)
{
    const struct
    {
        int height;
        // 24 * 0.35 gives 8.4, while 29 * 0.35 = 10.15 makes 29 the first whole height to reach
        // the cap of 10.
        float arrowSize;
    } cases[] = { { 20, 7.0f }, { 24, 8.4f }, { 29, 10.0f }, { 40, 10.0f } };

    constexpr int width = 100;
    constexpr float scale = 8.0f;
    constexpr float endOverhang = 0.768f;

    KeelLookAndFeel lookAndFeel;

    for (const auto& c : cases)
    {
        juce::ComboBox box;
        box.setLookAndFeel (&lookAndFeel);
        box.setSize (width, c.height);
        box.setColour (juce::ComboBox::outlineColourId, palette::surface); // only the arrow differs

        const auto image = paintComboBox (lookAndFeel, box, scale);
        // Measured against the surface colour as background, then divided by scale to get back to
        // logical units.
        const auto arrow = testsupport::paintedBounds (image, palette::surface).toFloat() / scale;

        // For height 24, right is 94 + 0.768 = 94.768 and left is 94 - 8.4 - 0.768 = 84.832. The
        // tolerance of 0.2 below is 1.6 pixels of the enlarged image.
        const auto right = (float) width - 6.0f + endOverhang;
        const auto left = (float) width - 6.0f - c.arrowSize - endOverhang;
        EXPECT_NEAR (arrow.getRight(), right, 0.2f) << c.height;
        EXPECT_NEAR (arrow.getX(), left, 0.2f) << c.height;

        // Open chevron: the point between its two arms, just above the tip, stays unpainted.
        const auto tipX = (float) width - 6.0f - 0.5f * c.arrowSize;
        // For height 24 this samples (89.8, 9.9), which a filled triangle would cover.
        const auto inside = testsupport::pixelAtLogical (image, scale, tipX,
                                                         (float) c.height * 0.5f - 0.25f * c.arrowSize);
        EXPECT_TRUE (coloursMatch (inside, palette::surface)) << c.height;

        // Along the arm the stroke is solid accent.
        const auto onArm = testsupport::pixelAtLogical (image, scale, tipX - 0.25f * c.arrowSize,
                                                        (float) c.height * 0.5f + 0.05f * c.arrowSize);
        // A quarter of the arrow size left of the tip is halfway across the left arm, (87.7,
        // 12.42) for height 24, away from the stroke's ends and the join.
        EXPECT_TRUE (coloursMatch (onArm, palette::accent, 1)) << c.height;

        box.setLookAndFeel (nullptr);
    }
}

TEST (KeelComboBox, TextLabelIsInsetAndUsesTheComboFont)
{
    KeelLookAndFeel lookAndFeel;

    const struct
    {
        int width, height;
        // The label starts at 8, takes the full height and is 24 narrower than the box but not
        // below zero: 120 gives 96, 30 gives 6 and 10 gives 0.
        juce::Rectangle<int> expected;
    } cases[] = { { 120, 24, { 8, 0, 96, 24 } }, { 30, 20, { 8, 0, 6, 20 } }, { 10, 20, { 8, 0, 0, 20 } } };

    for (const auto& c : cases)
    {
        juce::ComboBox box;
        juce::Label label;
        box.setSize (c.width, c.height);

        lookAndFeel.positionComboBoxText (box, label);

        EXPECT_EQ (label.getBounds(), c.expected) << c.width;
        EXPECT_EQ (label.getFont().getTypefacePtr(), getRegularFont (14.0f).getTypefacePtr());
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), 14.0f);
    }
}
} // namespace
