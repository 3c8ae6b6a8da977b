/*
 * Serves a reduced copy of an image and keeps the last one made. Drawing turns the logical area
 * into physical pixels, asks for a copy of that size and stretches it over the area. Only one size
 * is held, so alternating between two sizes rebuilds the copy each time.
 */
#include "PrescaledImage.h"

namespace qlk::ui
{
PrescaledImage::PrescaledImage (const juce::Image& image) : source (image) {}

// The reference returned is to a member, so a later call with another size can replace the image
// behind it.
const juce::Image& PrescaledImage::atSize (int width, int height)
{
    if (! source.isValid() || width <= 0 || height <= 0 || width >= source.getWidth() || height >= source.getHeight())
        return source;

    if (scaled.isValid() && scaled.getWidth() == width && scaled.getHeight() == height)
        return scaled;

    // For 1000 x 1000 shown at 200 x 200 this finds 2 halvings: the source is resampled to 800,
    // then halved to 400 and 200.
    int halvings = 0;
    while ((width << (halvings + 1)) <= source.getWidth() && (height << (halvings + 1)) <= source.getHeight())
        ++halvings;

    // Each output pixel centre of an exact halving falls between four source pixels, so the
    // bilinear filter averages those four with equal weights.
    const int startWidth = width << halvings, startHeight = height << halvings;
    auto image = (startWidth == source.getWidth() && startHeight == source.getHeight())
                     ? source
                     : source.rescaled (startWidth, startHeight, juce::Graphics::highResamplingQuality);
    for (int i = 0; i < halvings; ++i)
        image = image.rescaled (image.getWidth() / 2, image.getHeight() / 2, juce::Graphics::highResamplingQuality);

    scaled = image;
    return scaled;
}

void PrescaledImage::draw (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto physicalScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto& image = atSize (juce::roundToInt (area.getWidth() * physicalScale),
                                juce::roundToInt (area.getHeight() * physicalScale));
    g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
}
} // namespace qlk::ui
