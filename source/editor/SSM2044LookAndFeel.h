#pragma once

#include "framework/ui/KeelLookAndFeel.h"

namespace crvd
{
// The editor's look over the photographic panel: the artwork already shows knob caps, switch caps
// and lamps, so this draws only pointer lines, outline-free readouts and a discreet resizer, and
// leaves toggle buttons invisible.
class SSM2044LookAndFeel : public qlk::ui::KeelLookAndFeel
{
public:
    SSM2044LookAndFeel();
    ~SSM2044LookAndFeel() override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SSM2044LookAndFeel)
};
} // namespace crvd
