/*
 * Paints a label by calling the look and feel's drawLabel directly and inspects the resulting
 * pixels. The fixture holds one look and feel and one label; a test changes the label's colours,
 * text or state and then paints it again. An opaque red outline colour is set where the outline
 * must stay undrawn, so that any trace of it would show. The text tests look at fully covered
 * glyph pixels, because antialiased edges carry blended values.
 */
#include "support/PixelProbe.h"

#include "source/editor/SSM2044LookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
using crvd::SSM2044LookAndFeel;
using testsupport::coloursMatch;

constexpr int kWidth = 112;
constexpr int kHeight = 28;

class SSM2044Label : public testing::Test
{
protected:
    SSM2044Label()
    {
        label.setLookAndFeel (&lookAndFeel);
        label.setBounds (0, 0, kWidth, kHeight);
        label.setJustificationType (juce::Justification::centred);
        label.setBorderSize (juce::BorderSize<int> (2));
    }

    // Detaches the look and feel while both members still exist.
    ~SSM2044Label() override { label.setLookAndFeel (nullptr); }

    juce::Image paintLabel()
    {
        // Bypasses the label's own painting, so child components such as the text editor do not
        // appear in the image.
        return testsupport::paintImage (kWidth, kHeight, [&] (juce::Graphics& g) { lookAndFeel.drawLabel (g, label); });
    }

    // Declared before the label so that it is destroyed after it.
    SSM2044LookAndFeel lookAndFeel;
    juce::Label label;
};

TEST_F (SSM2044Label, VisibleOutlineColourDrawsNoOutline)
{
    label.setColour (juce::Label::outlineColourId, juce::Colour (0xffff0000));

    // The label has no text yet, so an outline would be the thing to show up here.
    EXPECT_TRUE (testsupport::isBlank (paintLabel()));

    // With text, still nothing along the edges, only text inside the border.
    label.setText ("1.2 kHz", juce::dontSendNotification);
    const auto image = paintLabel();
    const auto painted = testsupport::paintedBounds (image);
    EXPECT_FALSE (painted.isEmpty());
    EXPECT_TRUE (juce::Rectangle<int> (2, 2, kWidth - 4, kHeight - 4).contains (painted)) << painted.toString();
}

TEST_F (SSM2044Label, NoOutlineWhileEditing)
{
    label.setColour (juce::Label::outlineColourId, juce::Colour (0xffff0000));
    label.setText ("440 Hz", juce::dontSendNotification);
    label.setEditable (true);
    label.showEditor();
    // Without an open editor the checks below would exercise the ordinary drawing path instead.
    ASSERT_TRUE (label.isBeingEdited());

    // While editing only the background is filled; the editor child draws the text.
    EXPECT_TRUE (testsupport::isBlank (paintLabel()));

    label.setColour (juce::Label::backgroundColourId, juce::Colour (0xff204060));
    const auto image = paintLabel();
    // The edge points would reveal an outline over the fill, the centre point text drawn
    // underneath the editor.
    for (auto p : { juce::Point<int> (0, 0), { kWidth / 2, 0 }, { 0, kHeight - 1 }, { kWidth / 2, kHeight / 2 } })
        EXPECT_EQ (image.getPixelAt (p.x, p.y), juce::Colour (0xff204060)) << p.toString();

    // Closes the editor, discarding its contents, before the fixture detaches the look and feel.
    label.hideEditor (true);
}

TEST_F (SSM2044Label, FillsItsOwnBackgroundColour)
{
    label.setColour (juce::Label::backgroundColourId, juce::Colour (0xff3a5f0b));
    label.setColour (juce::Label::outlineColourId, juce::Colour (0xffff0000));

    const auto image = paintLabel();

    for (auto p : { juce::Point<int> (0, 0), { kWidth - 1, kHeight - 1 }, { kWidth / 2, 1 }, { 1, kHeight / 2 } })
        EXPECT_EQ (image.getPixelAt (p.x, p.y), juce::Colour (0xff3a5f0b)) << p.toString();
}

TEST_F (SSM2044Label, TextUsesTheLabelsOwnColour)
{
    label.setText ("88", juce::dontSendNotification);
    // Large bold digits give strokes wide enough to contain fully covered pixels.
    label.setFont (juce::Font (26.0f, juce::Font::bold));
    label.setColour (juce::Label::textColourId, juce::Colour (0xff241d12));

    const auto image = paintLabel();

    int solid = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (c.getAlpha() == 255)
            {
                ++solid;
                EXPECT_EQ (c, juce::Colour (0xff241d12));
            }
        }
    // Guards against passing with no text drawn, when the loop would compare nothing.
    EXPECT_GT (solid, 20);
}

TEST_F (SSM2044Label, DisabledLabelDrawsAtHalfAlpha)
{
    label.setText ("-12.0 dB", juce::dontSendNotification);
    label.setFont (juce::Font (22.0f, juce::Font::bold));
    // A translucent colour shows that the alpha is multiplied, not replaced: 0xc0 (192) has to
    // become 0x60 (96), whereas a fixed half alpha would give about 0x80.
    label.setColour (juce::Label::textColourId, juce::Colour (0xc0ffffff));
    const auto enabledImage = paintLabel();

    juce::Component parent;
    parent.addChildComponent (label);

    for (auto disableParent : { false, true })
    {
        // The first pass disables the label itself, the second leaves it enabled inside a disabled
        // parent; both have to dim the text.
        label.setEnabled (disableParent);
        parent.setEnabled (! disableParent);
        const auto disabledImage = paintLabel();

        int compared = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const auto enabledAlpha = enabledImage.getPixelAt (x, y).getAlpha();
                const auto disabledAlpha = disabledImage.getPixelAt (x, y).getAlpha();
                // Full text alpha marks a completely covered pixel, where the halved value is
                // exact.
                if (enabledAlpha == 0xc0)
                {
                    ++compared;
                    EXPECT_EQ (disabledAlpha, 0x60) << x << "," << y;
                }
                // Partly covered pixels may round differently, so one step is allowed: 101 gives
                // at most 50 + 1 = 51.
                EXPECT_LE (disabledAlpha, enabledAlpha / 2 + 1) << x << "," << y;
            }
        EXPECT_GT (compared, 20) << "parent disabled " << disableParent;
    }

    // Takes the fixture's label out of the local parent before that parent is destroyed.
    parent.removeChildComponent (&label);
}
} // namespace
