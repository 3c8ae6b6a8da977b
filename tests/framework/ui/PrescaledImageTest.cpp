#include "framework/ui/PrescaledImage.h"

#include <gtest/gtest.h>

namespace
{
// A one-pixel white line every four pixels on black: a quarter of the area is white, so a filtered
// reduction is a quarter grey (64) everywhere, while resampling that reads only some of the pixels
// misses lines (at exactly a quarter, bilinear reads the two pixels between the lines: black).
juce::Image lines (int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; x += 4)
            image.setPixelAt (x, y, juce::Colours::white);
    return image;
}

double meanRed (const juce::Image& image)
{
    double sum = 0.0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            sum += image.getPixelAt (x, y).getRed();
    return sum / (image.getWidth() * image.getHeight());
}

TEST (PrescaledImage, ReductionsOfFineDetailKeepItsAverage)
{
    const auto source = lines (1840, 842);
    ASSERT_LT (meanRed (source.rescaled (460, 210, juce::Graphics::highResamplingQuality)), 16.0);

    qlk::ui::PrescaledImage prescaled (source);
    // A quarter, a reduction by nearly 4 and one by 2.5: the factors the editor meets.
    for (auto [w, h] : { std::pair { 460, 210 }, { 459, 210 }, { 736, 337 } })
    {
        const auto& image = prescaled.atSize (w, h);
        ASSERT_EQ (image.getWidth(), w);
        ASSERT_EQ (image.getHeight(), h);
        EXPECT_NEAR (meanRed (image), 64.0, 3.0) << w << " x " << h;
    }

    // Where four source columns fall on each output pixel, each holds exactly one line.
    const auto& quarter = prescaled.atSize (460, 210);
    for (int x = 0; x < 460; ++x)
        ASSERT_NEAR (quarter.getPixelAt (x, 100).getRed(), 64, 2) << "column " << x;
}

TEST (PrescaledImage, MadeOncePerSizeAndNeverEnlarged)
{
    const auto source = lines (40, 20);
    qlk::ui::PrescaledImage prescaled (source);
    const auto first = prescaled.atSize (15, 7);
    EXPECT_EQ (prescaled.atSize (15, 7), first); // the same shared pixels, not made again
    EXPECT_EQ (prescaled.atSize (40, 20), source);
    EXPECT_EQ (prescaled.atSize (80, 40), source);
}
} // namespace
