#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qlk::ui
{
// Draws a large image (artwork made at twice its design size or more) smaller without aliasing.
// Resampling a 4x larger image straight to the screen reads only a few of the pixels under each
// one, so thin strokes and small print break up; a bilinear step by nearly 2 does the same
// wherever its sampling points fall on pixel centres. Here the image is first resampled by less
// than 2 to the wanted size times a power of two, and then halved exactly (each halving averages
// 2 x 2 pixels with equal weights) down to the wanted size. The result is kept until the wanted
// size changes, so painting stays cheap.
class PrescaledImage
{
public:
    PrescaledImage() = default;
    explicit PrescaledImage (const juce::Image& source);

    const juce::Image& getSource() const noexcept { return source; }

    // The image at exactly width x height pixels (the source itself when that is its size, or
    // when it would have to be enlarged). Made once per size.
    const juce::Image& atSize (int width, int height);

    // Draws the image stretched over `area`, from the version made for the pixels `area` covers on
    // the context's device (its physical scale: 2 on a 200 % desktop).
    void draw (juce::Graphics& g, juce::Rectangle<float> area);

private:
    juce::Image source;
    juce::Image scaled;
};
} // namespace qlk::ui
