#include <BinaryData.h>
#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "source/editor/PanelGeometry.h"
#include "support/PixelProbe.h"

// The editor's controls are invisible: what the user sees under each one is the artwork. These
// tests read the decoded panel under the control bounds, so artwork that no longer lines up with
// the layout (regenerated from other numbers, or swapped for a wrong file) fails here.
namespace
{
using crvd::panel::Bounds;
using testsupport::luma;
namespace panel = crvd::panel;

juce::Image loadPanel() { return juce::ImageCache::getFromMemory (BinaryData::panel_jpg, BinaryData::panel_jpgSize); }

struct Point
{
    float x, y;
};

Point centreOf (const Bounds& b)
{
    return { (float) b.x + (float) b.width * 0.5f, (float) b.y + (float) b.height * 0.5f };
}

// Reads the artwork at a point given in canvas pixels.
juce::Colour artworkAt (const juce::Image& image, Point p)
{
    return testsupport::pixelAtLogical (image, (float) panel::kArtworkScale, p.x, p.y);
}

Point polar (Point centre, float radius, float degreesClockwiseFromUp)
{
    const auto a = juce::degreesToRadians (degreesClockwiseFromUp);
    return { centre.x + radius * std::sin (a), centre.y - radius * std::cos (a) };
}

std::string describe (const char* name, Point p, juce::Colour c)
{
    return std::string (name) + " at (" + std::to_string (p.x) + ", " + std::to_string (p.y) + "): #"
           + c.toDisplayString (false).toStdString();
}

constexpr float kCapDark = 60.0f;

// The plates of the panel: the light grey aluminium strip at the top, the blue-grey field of the
// filter and envelope sections, the darker aluminium strip at the bottom.
enum class Plate
{
    lightGreyStrip,
    blueGreyField,
    greyStrip
};

bool isPlate (juce::Colour c, Plate plate)
{
    switch (plate)
    {
        case Plate::lightGreyStrip: return luma (c) > 150.0f;
        case Plate::blueGreyField: return c.getBlue() > c.getRed() + 18;
        case Plate::greyStrip: return luma (c) > 100.0f;
    }
    return false;
}

class PanelArtwork : public testing::Test
{
protected:
    juce::Image image = loadPanel();
};

TEST_F (PanelArtwork, decodesAtTwiceTheCanvasSize)
{
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), panel::kCanvasWidth * panel::kArtworkScale);
    EXPECT_EQ (image.getHeight(), panel::kPanelHeight * panel::kArtworkScale);
}

// A knob cap is a neutral black right up to its edge (its lit rim catches a grey highlight) and
// the plate shows just beyond it. The outside probes look towards the light, away from the cast
// shadow, between two scale ticks.
TEST_F (PanelArtwork, knobCapsFillTheKnobBounds)
{
    struct Case
    {
        const char* name;
        Bounds bounds;
        Plate plate;
    };
    const Case cases[] = {
        { "cutoff", panel::kCutoffKnob, Plate::blueGreyField },
        { "resonance", panel::kResonanceKnob, Plate::blueGreyField },
        { "envelope", panel::kEnvelopeKnob, Plate::blueGreyField },
        { "threshold", panel::kThresholdKnob, Plate::blueGreyField },
        { "output", panel::kOutputKnob, Plate::lightGreyStrip },
    };
    auto isCap = [] (juce::Colour c)
    {
        return luma (c) < 125.0f && std::abs (c.getBlue() - c.getRed()) < 12;
    };
    ASSERT_TRUE (image.isValid());
    for (const auto& c : cases)
    {
        const auto centre = centreOf (c.bounds);
        const auto radius = (float) c.bounds.width * 0.5f;
        const auto middle = artworkAt (image, centre);
        EXPECT_LT (luma (middle), kCapDark) << describe (c.name, centre, middle);
        for (float angle = 0.0f; angle < 360.0f; angle += 45.0f)
        {
            const auto p = polar (centre, radius - 2.5f, angle);
            const auto colour = artworkAt (image, p);
            EXPECT_TRUE (isCap (colour)) << describe (c.name, p, colour);
        }
        for (float angle : { -67.5f, 13.5f })
        {
            const auto p = polar (centre, radius + 2.0f, angle);
            const auto colour = artworkAt (image, p);
            EXPECT_TRUE (isPlate (colour, c.plate)) << describe (c.name, p, colour);
        }
    }
}

// The cream face fills the readout's bounds exactly; the black bezel begins right outside them.
TEST_F (PanelArtwork, displayWindowsAreCreamInsideTheirBoundsOnly)
{
    const std::pair<const char*, Bounds> windows[] = {
        { "cutoff", panel::kCutoffWindow },
        { "resonance", panel::kResonanceWindow },
        { "envelope", panel::kEnvelopeWindow },
        { "threshold", panel::kThresholdWindow },
    };
    auto isCream = [] (juce::Colour c)
    {
        return c.getRed() > 175 && c.getGreen() > 165 && c.getBlue() > 120 && c.getRed() > c.getBlue() + 25;
    };
    ASSERT_TRUE (image.isValid());
    for (const auto& [name, b] : windows)
    {
        const auto left = (float) b.x, top = (float) b.y;
        const auto right = (float) (b.x + b.width), bottom = (float) (b.y + b.height);
        const auto cy = centreOf (b).y, cx = centreOf (b).x;
        for (const Point p : { centreOf (b), Point { left + 3, top + 4 }, Point { right - 3, top + 4 },
                               Point { left + 3, bottom - 3 }, Point { right - 3, bottom - 3 } })
        {
            const auto colour = artworkAt (image, p);
            EXPECT_TRUE (isCream (colour)) << describe (name, p, colour);
        }
        for (const Point p : { Point { left - 1.5f, cy }, Point { right + 1.5f, cy }, Point { cx, top - 1.5f },
                               Point { cx, bottom + 1.5f } })
        {
            const auto colour = artworkAt (image, p);
            EXPECT_LT (luma (colour), kCapDark) << describe (name, p, colour);
        }
    }
}

// Switch caps are dark squares over their bounds (probed clear of the lit corner), set in a slot
// a little larger than the cap.
TEST_F (PanelArtwork, switchCapsFillTheSwitchBounds)
{
    const std::pair<const char*, Bounds> switches[] = {
        { "bypass", panel::kBypassSwitch },
        { "monoSum", panel::kMonoSumSwitch },
        { "bit12", panel::kBit12Switch },
    };
    ASSERT_TRUE (image.isValid());
    for (const auto& [name, b] : switches)
    {
        const auto left = (float) b.x, top = (float) b.y;
        const auto right = (float) (b.x + b.width), bottom = (float) (b.y + b.height);
        const auto [cx, cy] = centreOf (b);
        for (const Point p : { centreOf (b), Point { left + 3, cy }, Point { right - 3, cy }, Point { cx, top + 3 },
                               Point { cx, bottom - 3 } })
        {
            const auto colour = artworkAt (image, p);
            EXPECT_LT (luma (colour), 75.0f) << describe (name, p, colour);
        }
        for (const Point p : { Point { left - 5.5f, cy }, Point { right + 5.5f, cy }, Point { cx, top - 5.5f },
                               Point { cx, bottom + 5.5f } })
        {
            const auto colour = artworkAt (image, p);
            EXPECT_GT (luma (colour), 110.0f) << describe (name, p, colour);
        }
    }
}

// Unlit lamps: a tinted lens filling the lamp bounds, a neutral dark bezel right round it, the
// plate above it. The meter runs three green, a yellow-green, a yellow, an orange and a red; the
// envelope lamp in the field is amber.
TEST_F (PanelArtwork, unlitLampsSitUnderTheLampBounds)
{
    enum class Tint
    {
        green,
        yellow,
        orange,
        red
    };
    struct Case
    {
        const char* name;
        Bounds bounds;
        Tint tint;
        Plate plate;
    };
    const auto& meter = panel::kMeterLamps;
    constexpr auto top = Plate::lightGreyStrip, bottom = Plate::greyStrip;
    const Case cases[] = {
        { "meter 0", meter[0], Tint::green, top },
        { "meter 1", meter[1], Tint::green, top },
        { "meter 2", meter[2], Tint::green, top },
        { "meter 3", meter[3], Tint::yellow, top },
        { "meter 4", meter[4], Tint::yellow, top },
        { "meter 5", meter[5], Tint::orange, top },
        { "meter 6", meter[6], Tint::red, top },
        { "effect off", panel::kEffectOffLamp, Tint::red, bottom },
        { "effect on", panel::kEffectOnLamp, Tint::red, bottom },
        { "mono", panel::kMonoSumLamp, Tint::red, bottom },
        { "12 bit", panel::kBit12Lamp, Tint::red, bottom },
        { "envelope", panel::kEnvelopeLamp, Tint::orange, Plate::blueGreyField },
    };
    auto hasTint = [] (juce::Colour c, Tint tint)
    {
        const int r = c.getRed(), g = c.getGreen(), b = c.getBlue();
        switch (tint)
        {
            case Tint::green: return g > r + 15 && g > b + 15;
            case Tint::yellow: return r > b + 25 && g > b + 25 && std::abs (r - g) < 20;
            case Tint::orange: return r > g + 15 && g > b + 15;
            case Tint::red: return r > g + 30 && r > b + 25;
        }
        return false;
    };
    auto isBezel = [] (juce::Colour c)
    {
        const auto channels = { c.getRed(), c.getGreen(), c.getBlue() };
        return luma (c) < 65.0f && std::max (channels) - std::min (channels) < 10;
    };
    ASSERT_TRUE (image.isValid());
    for (const auto& c : cases)
    {
        const auto [cx, cy] = centreOf (c.bounds);
        const auto r = (float) c.bounds.width * 0.5f;
        // Clear of the reflected highlight in the upper left of the lens.
        for (const Point p : { Point { cx, cy + 0.4f * r }, Point { cx - 0.7f * r, cy + 0.1f * r },
                               Point { cx + 0.7f * r, cy + 0.1f * r }, Point { cx, cy + 0.7f * r } })
        {
            const auto lens = artworkAt (image, p);
            EXPECT_TRUE (hasTint (lens, c.tint) && luma (lens) < 110.0f) << describe (c.name, p, lens);
        }
        for (const Point p : { Point { cx - r - 1.2f, cy }, Point { cx + r + 1.2f, cy }, Point { cx, cy + r + 1.2f } })
        {
            const auto bezel = artworkAt (image, p);
            EXPECT_TRUE (isBezel (bezel)) << describe (c.name, p, bezel);
        }
        const auto platePoint = Point { cx, cy - r - 5.0f };
        const auto plate = artworkAt (image, platePoint);
        EXPECT_TRUE (isPlate (plate, c.plate)) << describe (c.name, platePoint, plate);
    }
}
} // namespace
