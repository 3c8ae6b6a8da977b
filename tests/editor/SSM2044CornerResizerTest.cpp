/*
 * Paints the corner resizer enlarged into an image and probes single points for colour and alpha,
 * so line position, thickness, end shape and opacity are checked without a reference picture.
 * Expected lines are written in logical pixels, and the helpers apply one shared scale both when
 * painting and when reading back. A parameterised test covers the mouse states at one size, and a
 * second test covers how the geometry follows the area's width.
 */
#include "support/PixelProbe.h"

#include "source/editor/SSM2044LookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
using crvd::SSM2044LookAndFeel;

// At this scale a probe 0.25 logical pixels from a line's end is 4 device pixels away from it, far
// enough to miss the antialiased edge.
constexpr float kScale = 16.0f; // the 1-pixel lines become 16 device pixels wide

juce::Image paintResizer (int size, bool isMouseOver, bool isMouseDragging)
{
    SSM2044LookAndFeel lookAndFeel;
    return testsupport::paintScaled (size, size, kScale,
                                     [&] (juce::Graphics& g)
                                     { lookAndFeel.drawCornerResizer (g, size, size, isMouseOver, isMouseDragging); });
}

// Takes logical coordinates; kScale must be the scale the image was painted with, or the probe
// lands elsewhere.
juce::Colour at (const juce::Image& image, juce::Point<float> p)
{
    return testsupport::pixelAtLogical (image, kScale, p.x, p.y);
}

struct ResizerState
{
    bool isMouseOver, isMouseDragging;
    // Expected opacity of the black lines in this state.
    juce::uint8 alpha;
};

class SSM2044CornerResizer : public testing::TestWithParam<ResizerState>
{
};

TEST_P (SSM2044CornerResizer, DrawsThreeBlackLinesAt18x18)
{
    const auto state = GetParam();
    const auto image = paintResizer (18, state.isMouseOver, state.isMouseDragging);

    // Line i runs from (w - 0.18 i w, h - 0.1 w) to (w - 0.1 w, h - 0.18 i w). For i = 1 and w = h
    // = 18 that is 18 - 3.24 = 14.76 and 18 - 1.8 = 16.2.
    const juce::Line<float> lines[] = { { 14.76f, 16.2f, 16.2f, 14.76f },
                                        { 11.52f, 16.2f, 16.2f, 11.52f },
                                        { 8.28f, 16.2f, 16.2f, 8.28f } };

    for (const auto& line : lines)
    {
        // A vector one logical pixel long, so the factors below are distances and not fractions of
        // the line. A square or round cap on a 1-pixel line would reach 0.5 past the end and cover
        // the probes at 0.3.
        const auto along = (line.getEnd() - line.getStart()) / line.getLength();

        // Fully covered on the line: exactly the state's colour.
        for (auto p : { line.getPointAlongLineProportionally (0.5f), line.getStart() + along * 0.25f,
                        line.getEnd() - along * 0.25f })
            EXPECT_EQ (at (image, p), juce::Colour ((juce::uint8) 0, 0, 0, state.alpha)) << p.toString();

        // Butt ends: nothing past either end point.
        EXPECT_EQ (at (image, line.getStart() - along * 0.3f).getAlpha(), 0) << line.getStart().toString();
        EXPECT_EQ (at (image, line.getEnd() + along * 0.3f).getAlpha(), 0) << line.getEnd().toString();
    }

    // Nothing between the lines, in the outer corner or elsewhere in the area.
    for (auto p : { juce::Point<float> (14.67f, 14.67f),
                    { 13.05f, 13.05f },
                    { 17.5f, 17.5f },
                    { 4.0f, 4.0f },
                    { 1.0f, 17.0f },
                    { 17.0f, 1.0f } })
        EXPECT_EQ (at (image, p).getAlpha(), 0) << p.toString();
}

// Dragging takes precedence over hovering: with both flags set the alpha is 0xd9, the same as for
// dragging alone.
INSTANTIATE_TEST_SUITE_P (MouseStates, SSM2044CornerResizer,
                          testing::Values (ResizerState { false, false, 0x4c }, ResizerState { true, false, 0x99 },
                                           ResizerState { false, true, 0xd9 }, ResizerState { true, true, 0xd9 }),
                          [] (const testing::TestParamInfo<ResizerState>& paramInfo)
                          {
                              // GoogleTest needs a unique name for each case, hence the suffix
                              // that tells the two dragging cases apart.
                              return std::string (paramInfo.param.isMouseDragging ? "dragging"
                                                  : paramInfo.param.isMouseOver   ? "mouseOver"
                                                                                  : "idle")
                                     + (paramInfo.param.isMouseDragging && paramInfo.param.isMouseOver ? "AndOver"
                                                                                                       : "");
                          });

// The 20 x 30 case shows that vertical offsets also come from the width: the line ends at y = 30 -
// 0.54 * 20 = 19.2, where an offset taken from the height would give 13.8.
TEST (SSM2044CornerResizerSize, OffsetsScaleWithTheWidth)
{
    const struct
    {
        int w, h;
        juce::Line<float> innermost; // i = 3: (w - 0.54 w, h - 0.1 w) to (w - 0.1 w, h - 0.54 w)
    } cases[] = { { 30, 30, { 13.8f, 27.0f, 27.0f, 13.8f } }, { 20, 30, { 9.2f, 28.0f, 18.0f, 19.2f } } };

    for (const auto& c : cases)
    {
        SSM2044LookAndFeel lookAndFeel;
        const auto image = testsupport::paintScaled (
            c.w, c.h, kScale, [&] (juce::Graphics& g) { lookAndFeel.drawCornerResizer (g, c.w, c.h, false, false); });
        const auto& line = c.innermost;
        const auto along = (line.getEnd() - line.getStart()) / line.getLength();

        EXPECT_EQ (at (image, line.getPointAlongLineProportionally (0.5f)), juce::Colour (0x4c000000))
            << c.w << "x" << c.h;
        EXPECT_EQ (at (image, line.getStart() + along * 0.25f).getAlpha(), 0x4c) << c.w << "x" << c.h;
        EXPECT_EQ (at (image, line.getEnd() - along * 0.25f).getAlpha(), 0x4c) << c.w << "x" << c.h;
        EXPECT_EQ (at (image, line.getStart() - along * 0.3f).getAlpha(), 0) << c.w << "x" << c.h;
        EXPECT_EQ (at (image, line.getEnd() + along * 0.3f).getAlpha(), 0) << c.w << "x" << c.h;
    }
}
} // namespace
