/*
 * Holds the table of pictures the tool can draw, and the canvas and number helpers their drawing
 * functions share. A new picture needs an entry in the table before main.cpp will draw it or
 * accept its name after --only.
 */
#include "Pictures.h"

#include "PlotStyle.h"

namespace crvd::plots
{
const std::vector<Picture>& allPictures()
{
    static const std::vector<Picture> pictures { { "response.png", drawResponsePicture },
                                                 { "envelope.png", drawEnvelopePicture },
                                                 { "saturation.png", drawSaturationPicture },
                                                 { "quantise12.png", drawQuantisePicture },
                                                 { "meter.png", drawMeterPicture } };
    return pictures;
}

juce::Image paintPicture (int width, int height, float scale, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (width) * scale),
                       juce::roundToInt (static_cast<float> (height) * scale), true);
    juce::Graphics g (image);
    // With this transform in place before paint runs, callbacks draw in layout units at any scale:
    // 800 x 380 at scale 2 fills 1600 x 760 pixels.
    g.addTransform (juce::AffineTransform::scale (scale));
    g.setColour (style::background);
    g.fillRect (0, 0, width, height);
    paint (g);
    return image;
}

juce::String formatNumber (double value, int decimals)
{
    // The embedded faces carry Latin-1 only, so the minus is a hyphen; no "-0".
    auto text = decimals > 0 ? juce::String (std::abs (value), decimals)
                             : juce::String (juce::roundToInt (std::abs (value)));
    // The sign is decided on the rounded text, not the value: -0.04 with one decimal gives "0.0"
    // and stays unsigned, while -0.6 with none gives "-1".
    if (value < 0.0 && text.containsAnyOf ("123456789"))
        return "-" + text;
    return text;
}
} // namespace crvd::plots
