/*
 * Decodes the lamp images embedded in the binary and samples chosen pixels for transparency,
 * opacity and colour. A table pairs each image with the hue it must show, and one predicate turns
 * that hue into channel limits wide enough to allow for shading. A second test compares two of the
 * images pixel by pixel.
 */
#include <BinaryData.h>
#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

// The editor stretches a lit lamp over the unlit one painted in the artwork: the image must be a
// round lens on a transparent ground, in the colour of its lamp.
namespace
{
enum class Hue
{
    redPink,
    green,
    yellow,
    red,
    amber
};

struct LampCase
{
    const char* name;
    const char* data;
    int size;
    Hue hue;
};

const LampCase lampCases[] = {
    { "switch", BinaryData::lamp_switch_png, BinaryData::lamp_switch_pngSize, Hue::redPink },
    { "meter green", BinaryData::lamp_meter_green_png, BinaryData::lamp_meter_green_pngSize, Hue::green },
    { "meter yellow", BinaryData::lamp_meter_yellow_png, BinaryData::lamp_meter_yellow_pngSize, Hue::yellow },
    { "meter red", BinaryData::lamp_meter_red_png, BinaryData::lamp_meter_red_pngSize, Hue::red },
    { "envelope", BinaryData::lamp_envelope_png, BinaryData::lamp_envelope_pngSize, Hue::amber },
};

// Judges by channel differences as well as levels. For example (230, 60, 100) is redPink: 230 > 60
// + 100, 100 > 60 and 230 > 100 + 80. It also passes as red, which does not ask for blue above
// green. Yellow needs green above 170 and amber needs it below, so no colour is both.
bool hasHue (juce::Colour c, Hue hue)
{
    const int r = c.getRed(), g = c.getGreen(), b = c.getBlue();
    switch (hue)
    {
        case Hue::redPink: return r > 200 && r > g + 100 && b > g && r > b + 80;
        case Hue::red: return r > 200 && r > g + 100 && r > b + 80;
        case Hue::green: return g > 200 && g > r + 80 && g > b + 80;
        case Hue::yellow: return r > 200 && g > 170 && r > b + 120 && g > b + 100;
        case Hue::amber: return r > 200 && g > 110 && g < 170 && g > b + 70;
    }
    // Reached only for a value outside the enumerators, since each case returns.
    return false;
}

TEST (LampImages, areRoundLitLensesOnTransparentGround)
{
    for (const auto& lamp : lampCases)
    {
        SCOPED_TRACE (lamp.name);
        const auto image = juce::ImageCache::getFromMemory (lamp.data, lamp.size);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), 29);
        EXPECT_EQ (image.getHeight(), 29);
        ASSERT_TRUE (image.hasAlphaChannel());

        // The centre is pixel (14, 14). Pixel (3, 3) is about 15.6 from it, outside a circle of
        // radius 14.5, while the edge probes below are 13 away and must be opaque. Together they
        // rule out a square or a much smaller lens.
        for (const auto corner : { juce::Point<int> (0, 0), { 28, 0 }, { 0, 28 }, { 28, 28 }, { 3, 3 } })
            EXPECT_EQ (image.getPixelAt (corner.x, corner.y).getAlpha(), 0) << corner.toString();
        for (const auto inside : { juce::Point<int> (14, 14), { 14, 1 }, { 1, 14 }, { 27, 14 }, { 14, 27 } })
            EXPECT_EQ (image.getPixelAt (inside.x, inside.y).getAlpha(), 255) << inside.toString();

        // Between the white-hot core and the rim the lens shows its full colour, all the way round.
        for (const auto ring : { juce::Point<int> (23, 14), { 5, 14 }, { 14, 23 } })
        {
            const auto colour = image.getPixelAt (ring.x, ring.y);
            EXPECT_TRUE (hasHue (colour, lamp.hue)) << ring.toString() << " #" << colour.toDisplayString (false);
        }
    }
}

TEST (LampImages, meterRedIsTheSwitchLampAsItsOwnAsset)
{
    const auto switchLamp = juce::ImageCache::getFromMemory (BinaryData::lamp_switch_png,
                                                             BinaryData::lamp_switch_pngSize);
    const auto meterRed = juce::ImageCache::getFromMemory (BinaryData::lamp_meter_red_png,
                                                           BinaryData::lamp_meter_red_pngSize);
    ASSERT_TRUE (switchLamp.isValid() && meterRed.isValid());
    // The loop takes its limits from the switch lamp alone, so without equal bounds a larger meter
    // image could pass on a partial match.
    ASSERT_EQ (switchLamp.getBounds(), meterRed.getBounds());
    // ASSERT stops at the first differing pixel instead of reporting up to 29 * 29 = 841 of them.
    for (int y = 0; y < switchLamp.getHeight(); ++y)
        for (int x = 0; x < switchLamp.getWidth(); ++x)
            ASSERT_EQ (switchLamp.getPixelAt (x, y), meterRed.getPixelAt (x, y)) << x << ", " << y;
}
} // namespace
