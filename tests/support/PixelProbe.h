#pragma once

// Helpers for drawing tests: paint into an ARGB image and read back what landed where.

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace testsupport
{
inline juce::Image paintImage (int width, int height, const std::function<void (juce::Graphics&)>& paint,
                               juce::Colour background = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    if (! background.isTransparent())
        g.fillAll (background);
    paint (g);
    return image;
}

// Paints at `scale` device pixels per logical pixel, so that sub-pixel geometry (line ends,
// arrow tips) can be located to a fraction of a logical pixel.
inline juce::Image paintScaled (int width, int height, float scale, const std::function<void (juce::Graphics&)>& paint)
{
    return paintImage (juce::roundToInt ((float) width * scale), juce::roundToInt ((float) height * scale),
                       [&] (juce::Graphics& g)
                       {
                           g.addTransform (juce::AffineTransform::scale (scale));
                           paint (g);
                       });
}

// Rec. 601 luma, 0 to 255: how bright a colour looks.
inline float luma (juce::Colour c)
{
    return 0.299f * (float) c.getRed() + 0.587f * (float) c.getGreen() + 0.114f * (float) c.getBlue();
}

inline juce::Colour pixelAt (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y); }

// Pixel at a logical position of an image painted with paintScaled.
inline juce::Colour pixelAtLogical (const juce::Image& image, float scale, float x, float y)
{
    return image.getPixelAt ((int) std::floor (x * scale), (int) std::floor (y * scale));
}

inline bool isBlank (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

inline bool imagesEqual (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

inline juce::String hex (juce::Colour c) { return "0x" + c.toDisplayString (true).toLowerCase(); }

// Colours equal channel by channel within `tolerance` (compositing rounds differently from
// Colour's own arithmetic by a unit or two).
inline testing::AssertionResult coloursMatch (juce::Colour actual, juce::Colour expected, int tolerance = 0)
{
    const auto within = [tolerance] (int a, int b)
    {
        return std::abs (a - b) <= tolerance;
    };

    if (within (actual.getAlpha(), expected.getAlpha()) && within (actual.getRed(), expected.getRed())
        && within (actual.getGreen(), expected.getGreen()) && within (actual.getBlue(), expected.getBlue()))
        return testing::AssertionSuccess();

    return testing::AssertionFailure() << "got " << hex (actual) << ", expected " << hex (expected) << " (tolerance "
                                       << tolerance << ")";
}

// Mean colour of the pixels whose centres lie within `fraction` of the radius of the circle that
// fills `circle`.
inline juce::Colour meanOverDisc (const juce::Image& image, juce::Rectangle<float> circle, float fraction)
{
    const auto centre = circle.getCentre();
    const float radius = circle.getWidth() * 0.5f * fraction;
    float sum[3] = {};
    int count = 0;
    for (int y = (int) std::floor (centre.y - radius); y <= (int) std::ceil (centre.y + radius); ++y)
        for (int x = (int) std::floor (centre.x - radius); x <= (int) std::ceil (centre.x + radius); ++x)
            if (juce::Point<float> ((float) x + 0.5f, (float) y + 0.5f).getDistanceFrom (centre) <= radius)
            {
                const auto c = image.getPixelAt (x, y);
                sum[0] += c.getRed();
                sum[1] += c.getGreen();
                sum[2] += c.getBlue();
                ++count;
            }
    if (count == 0)
        return {};
    const auto pixels = static_cast<float> (count);
    return juce::Colour ((juce::uint8) (sum[0] / pixels), (juce::uint8) (sum[1] / pixels),
                         (juce::uint8) (sum[2] / pixels));
}

// Smallest rectangle holding every pixel whose colour differs from `background`.
inline juce::Rectangle<int> paintedBounds (const juce::Image& image,
                                           juce::Colour background = juce::Colours::transparentBlack)
{
    int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != background)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }

    if (right < 0)
        return {};

    return { left, top, right - left + 1, bottom - top + 1 };
}
} // namespace testsupport

namespace juce
{
inline void PrintTo (const Colour& c, std::ostream* os) { *os << testsupport::hex (c); }
} // namespace juce
