/*
 * Paints button backgrounds into an image and compares single pixels with expected colours. Each
 * row of the States table describes a button and the fill that drawButtonBackground should leave,
 * and the outline is then checked against the painted fill. Separate tests cover a button disabled
 * through its parent and the font height chosen for a button height. The look and feel is called
 * directly, so no button has to be shown.
 */
#include "support/PixelProbe.h"

#include "framework/ui/Fonts.h"
#include "framework/ui/KeelLookAndFeel.h"
#include "framework/ui/Palette.h"
#include "support/CaseTable.h"

#include <gtest/gtest.h>

namespace
{
using namespace qlk::ui;
using testsupport::coloursMatch;

constexpr int kWidth = 60;
constexpr int kHeight = 24;

struct ButtonCase
{
    const char* name;
    // The background colour handed to drawButtonBackground. The rows expect a colour with zero
    // alpha to be drawn like the opaque surface 0xff333333, whatever its red, green and blue,
    // while the half-transparent 0x80333333 counts as a custom colour.
    juce::uint32 buttonColour;
    // highlighted and down go in as arguments of the drawing call; toggledOn and enabled are set
    // on the button itself.
    bool highlighted, down, toggledOn, enabled;
    // Custom colours match brighter (0.15) on hover and brighter (0.2) when pressed: 0x44 = 68
    // becomes 255 - 187 / 1.15 = 92 (0x5c) or 255 - 187 / 1.2 = 99 (0x63). The surface brightens
    // the same way on hover but turns to the accent 0xff2796dd when pressed or toggled on.
    juce::uint32 expectedFill;
    // Non-zero only where rounding enters: for a translucent result, or for a custom colour that
    // is mixed and desaturated.
    int fillTolerance;
    // 0x80 for enabled buttons and 0x40 for disabled ones, so disabling halves the outline's
    // alpha.
    juce::uint8 expectedOutlineAlpha;
};

class KeelButtonBackground : public testing::TestWithParam<ButtonCase>
{
protected:
    juce::Image paintButton (const ButtonCase& c)
    {
        juce::TextButton button ("Download");
        button.setBounds (0, 0, kWidth, kHeight);
        button.setToggleState (c.toggledOn, juce::dontSendNotification);
        button.setEnabled (c.enabled);

        return testsupport::paintImage (
            kWidth, kHeight,
            [&] (juce::Graphics& g)
            { lookAndFeel.drawButtonBackground (g, button, juce::Colour (c.buttonColour), c.highlighted, c.down); });
    }

    KeelLookAndFeel lookAndFeel;
};

TEST_P (KeelButtonBackground, FillsFlatWithOnePixelOutline)
{
    const auto& c = GetParam();
    const auto image = paintButton (c);
    const auto fill = juce::Colour (c.expectedFill);
    const auto outline = palette::muted.withAlpha (c.expectedOutlineAlpha);

    // Inside the outline: the plain fill, the same at the centre and next to the edge (no gradient).
    EXPECT_TRUE (coloursMatch (image.getPixelAt (kWidth / 2, kHeight / 2), fill, c.fillTolerance));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (1, 1), fill, c.fillTolerance));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (kWidth - 2, kHeight - 2), fill, c.fillTolerance));

    // The outer ring of pixels, corners included (square corners), is the outline over the fill.
    const auto edge = image.getPixelAt (1, 1).overlaidWith (outline);
    // edge is built from the pixel painted at (1, 1), not from the expected fill, so a wrong fill
    // is reported by the checks above without failing the ring as well.
    const juce::Point<int> ring[] = {
        { 0, 0 },           { kWidth / 2, 0 },          { kWidth - 1, kHeight / 2 }, { kWidth - 1, kHeight - 1 },
        { 0, kHeight / 2 }, { kWidth / 2, kHeight - 1 }
    };
    for (auto p : ring)
        EXPECT_TRUE (coloursMatch (image.getPixelAt (p.x, p.y), edge, 2)) << "at " << p.x << "," << p.y;
}

// brighter (x): each channel c becomes 255 - (255 - c) / (1 + x), truncated.
INSTANTIATE_TEST_SUITE_P (
    States, KeelButtonBackground,
    testing::Values (
        ButtonCase { "idle", 0xff333333, false, false, false, true, 0xff333333, 0, 0x80 },
        ButtonCase { "hover", 0xff333333, true, false, false, true, 0xff4d4d4d, 0, 0x80 },
        ButtonCase { "pressed", 0xff333333, false, true, false, true, 0xff2796dd, 0, 0x80 },
        ButtonCase { "toggledOn", 0xff333333, false, false, true, true, 0xff2796dd, 0, 0x80 },
        ButtonCase { "toggledOnBeatsHover", 0xff333333, true, false, true, true, 0xff2796dd, 0, 0x80 },
        ButtonCase { "transparentIdle", 0x00000000, false, false, false, true, 0xff333333, 0, 0x80 },
        ButtonCase { "transparentRedHover", 0x00ff0000, true, false, false, true, 0xff4d4d4d, 0, 0x80 },
        ButtonCase { "transparentPressed", 0x00000000, false, true, false, true, 0xff2796dd, 0, 0x80 },
        ButtonCase { "customIdle", 0xff445566, false, false, false, true, 0xff445566, 0, 0x80 },
        ButtonCase { "customHover", 0xff445566, true, false, false, true, 0xff5c6b79, 0, 0x80 },
        ButtonCase { "customPressed", 0xff445566, false, true, false, true, 0xff63717f, 0, 0x80 },
        ButtonCase { "translucentSurfaceIsNotSurface", 0x80333333, false, true, false, true, 0x80555555, 3, 0x80 },
        ButtonCase { "disabledSurface", 0xff333333, false, false, false, false, 0xff333333, 0, 0x40 },
        // 0x4d4d4d (hover) moved 60 % towards 0x333333.
        ButtonCase { "disabledHoveredTransparent", 0x00000000, true, false, false, false, 0xff3d3d3d, 0, 0x40 },
        // 0x445566 moved 60 % towards 0x333333 is about (58, 65, 71); 40 % of its saturation leaves
        // about (66, 69, 71).
        ButtonCase { "disabledCustom", 0xff445566, false, false, false, false, 0xff424547, 2, 0x40 }),
    testsupport::CaseName());

TEST (KeelButtonBackgroundDisabled, ParentDisabledCountsAsDisabled)
{
    KeelLookAndFeel lookAndFeel;
    juce::Component parent;
    juce::TextButton button ("Download");
    parent.addChildComponent (button);
    button.setBounds (0, 0, kWidth, kHeight);
    // The button's own flag stays on, but Component::isEnabled also takes the parents into
    // account. The result has to equal the "disabledCustom" row: the same fill, and the muted
    // outline at alpha 0x40.
    parent.setEnabled (false);

    const auto image = testsupport::paintImage (
        kWidth, kHeight,
        [&] (juce::Graphics& g)
        { lookAndFeel.drawButtonBackground (g, button, juce::Colour (0xff445566), false, false); });

    EXPECT_TRUE (coloursMatch (image.getPixelAt (kWidth / 2, kHeight / 2), juce::Colour (0xff424547), 2));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (0, kHeight / 2),
                               image.getPixelAt (1, 1).overlaidWith (juce::Colour (0x40888888)), 2));
}

TEST (KeelTextButtonFont, HalfTheHeightClampedTo12And18InTheRegularFace)
{
    KeelLookAndFeel lookAndFeel;
    juce::TextButton button;

    // Heights 24 and 36 give exactly 12 and 18, the ends of the clamp. 25 and 35 show that halves
    // between them are kept and not rounded, and 0 that even an empty button gets the minimum.
    const struct
    {
        int buttonHeight;
        float fontHeight;
    } cases[] = { { 0, 12.0f },  { 10, 12.0f }, { 20, 12.0f }, { 24, 12.0f }, { 25, 12.5f },
                  { 30, 15.0f }, { 35, 17.5f }, { 36, 18.0f }, { 80, 18.0f } };

    for (const auto& c : cases)
    {
        const auto font = lookAndFeel.getTextButtonFont (button, c.buttonHeight);
        EXPECT_FLOAT_EQ (font.getHeight(), c.fontHeight) << c.buttonHeight;
        // Typefaces are shared across heights, so the regular font at 12 serves as the reference
        // for each row.
        EXPECT_EQ (font.getTypefacePtr(), getRegularFont (12.0f).getTypefacePtr()) << c.buttonHeight;
    }
}
} // namespace
