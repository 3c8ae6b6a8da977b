#include "SSM2044LookAndFeel.h"

#include <cmath>

namespace crvd
{
SSM2044LookAndFeel::SSM2044LookAndFeel()
{
    setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
}

SSM2044LookAndFeel::~SSM2044LookAndFeel() = default;

void SSM2044LookAndFeel::drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool, bool)
{
    // The switch caps are part of the panel artwork; the button is only a hit area.
}

void SSM2044LookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // No outline in any state: it would frame the cream display windows of the artwork.
    if (label.isBeingEdited())
        return;

    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
    const auto font = getLabelFont (label);

    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
    g.setFont (font);

    const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());

    g.drawFittedText (label.getText(), textArea, label.getJustificationType(),
                      juce::jmax (1, (int) ((float) textArea.getHeight() / font.getHeight())),
                      label.getMinimumHorizontalScale());
}

void SSM2044LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                           float sliderPosProportional, float, float, juce::Slider&)
{
    const auto radius = (float) juce::jmin (width, height) * 0.5f;

    if (radius <= 0.0f)
        return;

    const auto centreX = (float) x + (float) width * 0.5f;
    const auto centreY = (float) y + (float) height * 0.5f;

    // The painted knob scales cover a fixed 270 degrees whatever the slider's own rotary angles say:
    // -135 degrees at the minimum, straight up at the centre, +135 degrees at the maximum.
    const auto position = juce::jlimit (0.0f, 1.0f, sliderPosProportional);
    const auto angle = position * 4.712389f - 2.3561945f;
    const auto sine = std::sin (angle);
    const auto cosine = std::cos (angle);

    juce::Path pointer;
    pointer.startNewSubPath (centreX + 0.3f * radius * sine, centreY - 0.3f * radius * cosine);
    pointer.lineTo (centreX + 0.82f * radius * sine, centreY - 0.82f * radius * cosine);

    g.setColour (juce::Colour (0xffffffff));
    g.strokePath (pointer, juce::PathStrokeType (juce::jmax (radius * 0.09f, 2.0f), juce::PathStrokeType::curved,
                                                 juce::PathStrokeType::rounded));
}

void SSM2044LookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    const auto alpha = isMouseDragging ? 0.85f : (isMouseOver ? 0.6f : 0.3f);
    g.setColour (juce::Colour ((juce::uint8) 0, (juce::uint8) 0, (juce::uint8) 0,
                               (juce::uint8) juce::roundToInt (255.0f * alpha)));

    // Both offsets scale with the width: the resizer is square.
    const auto width = (float) w;
    const auto height = (float) h;

    for (int i = 1; i <= 3; ++i)
    {
        const auto offset = 0.18f * (float) i * width;
        g.drawLine (width - offset, height - 0.1f * width, width - 0.1f * width, height - offset, 1.0f);
    }
}
} // namespace crvd
