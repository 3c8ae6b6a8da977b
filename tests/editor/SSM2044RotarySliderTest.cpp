#include "support/PixelProbe.h"

#include "source/editor/SSM2044LookAndFeel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using crvd::SSM2044LookAndFeel;

constexpr float kPi = 3.14159265358979f;

struct Knob
{
    int x, y, width, height;
    float centreX() const { return (float) x + (float) width * 0.5f; }
    float centreY() const { return (float) y + (float) height * 0.5f; }
    float radius() const { return (float) juce::jmin (width, height) * 0.5f; }
};

juce::Image paintKnob (const Knob& knob, float position, float startAngle = 1.25f * kPi, float endAngle = 2.75f * kPi,
                       int imageWidth = 100, int imageHeight = 100)
{
    SSM2044LookAndFeel lookAndFeel;
    juce::Slider slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);

    return testsupport::paintImage (imageWidth, imageHeight,
                                    [&] (juce::Graphics& g) {
                                        lookAndFeel.drawRotarySlider (g, knob.x, knob.y, knob.width, knob.height,
                                                                      position, startAngle, endAngle, slider);
                                    });
}

// Point at `fraction` of the radius from the knob's centre, in the direction of `angle`
// (0 = straight up, clockwise positive).
juce::Point<float> alongPointer (const Knob& knob, float angle, float fraction)
{
    return { knob.centreX() + fraction * knob.radius() * std::sin (angle),
             knob.centreY() - fraction * knob.radius() * std::cos (angle) };
}

juce::Colour pixelUnder (const juce::Image& image, juce::Point<float> p)
{
    return testsupport::pixelAtLogical (image, 1.0f, p.x, p.y);
}

struct AngleCase
{
    float position;
    float expectedDegrees;
};

class SSM2044Pointer : public testing::TestWithParam<AngleCase>
{
};

TEST_P (SSM2044Pointer, PointsAlongTheFixed270DegreeSweep)
{
    const auto [position, expectedDegrees] = GetParam();
    const Knob knob { 10, 20, 70, 70 }; // the editor's large knobs: r = 35
    const auto image = paintKnob (knob, position);
    const auto angle = expectedDegrees * kPi / 180.0f;

    // Solid white in the middle of the pointer, which runs from 0.3 r to 0.82 r.
    for (auto fraction : { 0.35f, 0.56f, 0.78f })
    {
        const auto c = pixelUnder (image, alongPointer (knob, angle, fraction));
        EXPECT_GE (c.getAlpha(), 250) << "at " << fraction << " r";
        EXPECT_EQ (c.withAlpha ((juce::uint8) 255), juce::Colours::white) << "at " << fraction << " r";
    }

    // Nothing at the centre, beyond the tip, or in the opposite direction.
    EXPECT_EQ (pixelUnder (image, alongPointer (knob, angle, 0.0f)).getAlpha(), 0);
    EXPECT_EQ (pixelUnder (image, alongPointer (knob, angle, 0.15f)).getAlpha(), 0);
    EXPECT_EQ (pixelUnder (image, alongPointer (knob, angle, 0.95f)).getAlpha(), 0);
    EXPECT_EQ (pixelUnder (image, alongPointer (knob, angle + kPi, 0.56f)).getAlpha(), 0);

    // No body, track, arc or thumb: every painted pixel lies on the pointer's stroke
    // (3.15 wide with round caps, plus the pixel's own half-diagonal).
    const juce::Line<float> axis (alongPointer (knob, angle, 0.3f), alongPointer (knob, angle, 0.82f));
    const auto reach = 0.5f * 3.15f + 0.75f;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
            {
                const juce::Point<float> centre ((float) x + 0.5f, (float) y + 0.5f);
                juce::Point<float> nearest;
                ASSERT_LE (axis.getDistanceFromPoint (centre, nearest), reach) << "stray pixel at " << x << "," << y;
            }
}

INSTANTIATE_TEST_SUITE_P (
    Positions, SSM2044Pointer,
    testing::Values (AngleCase { 0.0f, -135.0f }, AngleCase { 0.25f, -67.5f }, AngleCase { 0.5f, 0.0f },
                     AngleCase { 0.75f, 67.5f }, AngleCase { 1.0f, 135.0f }, AngleCase { -0.4f, -135.0f },
                     AngleCase { 1.8f, 135.0f }),
    [] (const testing::TestParamInfo<AngleCase>& paramInfo)
    {
        const auto text = juce::String (paramInfo.param.position, 2).replace ("-", "minus").replace (".", "_");
        return "position" + text.toStdString();
    });

TEST (SSM2044PointerGeometry, SliderRotaryAnglesAreIgnored)
{
    const Knob knob { 0, 0, 70, 70 };

    for (auto position : { 0.0f, 0.3f, 1.0f })
    {
        const auto reference = paintKnob (knob, position);
        EXPECT_TRUE (testsupport::imagesEqual (reference, paintKnob (knob, position, 0.0f, 1.0f)));
        EXPECT_TRUE (testsupport::imagesEqual (reference, paintKnob (knob, position, -3.0f, 9.0f)));
    }
}

TEST (SSM2044PointerGeometry, WidthAndLengthScaleWithTheRadius)
{
    // Upright pointer (position 0.5): the row through its middle holds its width, the column next to
    // its axis its length from 0.3 r to 0.82 r plus the round caps.
    const struct
    {
        int size;
        float width;
    } cases[] = { { 70, 3.15f }, { 36, 2.0f }, { 20, 2.0f }, { 100, 4.5f } };

    for (const auto& c : cases)
    {
        const Knob knob { 0, 0, c.size, c.size };
        const auto image = paintKnob (knob, 0.5f, 0.0f, 0.0f, c.size, c.size);
        const auto r = knob.radius();

        const auto middleRow = (int) std::floor (knob.centreY() - 0.56f * r);
        float rowCoverage = 0.0f;
        for (int x = 0; x < c.size; ++x)
            rowCoverage += (float) image.getPixelAt (x, middleRow).getAlpha() / 255.0f;

        const auto column = (int) std::floor (knob.centreX());
        float columnCoverage = 0.0f;
        for (int y = 0; y < c.size; ++y)
            columnCoverage += (float) image.getPixelAt (column, y).getAlpha() / 255.0f;

        // The centre column spans one pixel beside the axis, so each round cap adds the area of
        // that one-pixel strip of a circle of radius w / 2: integral of sqrt (h^2 - u^2) over [0, 1].
        const auto h = 0.5f * c.width;
        const auto capStrip = 0.5f * std::sqrt (h * h - 1.0f) + 0.5f * h * h * std::asin (1.0f / h);

        EXPECT_NEAR (rowCoverage, c.width, 0.12f) << c.size;
        EXPECT_NEAR (columnCoverage, 0.52f * r + 2.0f * capStrip, 0.15f) << c.size;
    }
}

TEST (SSM2044PointerGeometry, ZeroSizeSliderDrawsNothing)
{
    for (auto knob : { Knob { 10, 10, 0, 0 }, Knob { 10, 10, 0, 40 }, Knob { 10, 10, 40, 0 }, Knob { 10, 10, -5, 40 } })
        EXPECT_TRUE (testsupport::isBlank (paintKnob (knob, 0.5f))) << knob.width << "x" << knob.height;
}

TEST (SSM2044PointerGeometry, NonSquareAreaUsesTheSmallerSideAroundItsCentre)
{
    const Knob knob { 0, 0, 100, 40 }; // r = 20, centre (50, 20)
    const auto image = paintKnob (knob, 0.5f);

    EXPECT_EQ (testsupport::paintedBounds (image).getCentreX(), 50);
    EXPECT_GE (pixelUnder (image, { 50.0f, 20.0f - 0.56f * 20.0f }).getAlpha(), 250);
    EXPECT_EQ (pixelUnder (image, { 50.0f, 20.0f - 0.95f * 20.0f }).getAlpha(), 0);
}
} // namespace
