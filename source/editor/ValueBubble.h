#pragma once

#include "PanelKnob.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace crvd
{
// A small cream tag with a knob's value in the parameter's own text ("1.2 KHz", "-6.0 dB", "OFF"),
// shown while the pointer rests on a knob or drags it, while the pointer is on the tag itself
// so that a double-click there types a value, and after a key moved a knob while it keeps focus. Laid out in the editor's design coordinates: above
// the knob when there is room, else below it.
class ValueBubble : public juce::Component, private juce::Slider::Listener, private juce::Timer
{
public:
    static constexpr int kWidth = 76;
    static constexpr int kHeight = 20;

    ValueBubble();
    ~ValueBubble() override;

    void setFont (const juce::Font& font);

    // Shows the bubble for `knob` on hover and drag. The knob must outlive the bubble.
    void follow (PanelKnob& knob);

    // The knob whose value shows, or null while hidden.
    PanelKnob* getShownKnob() const noexcept { return shownKnob; }
    juce::Label& getValueLabel() noexcept { return valueLabel; }

    void showFor (PanelKnob& knob);
    void hide();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent& e) override;

private:
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void timerCallback() override;
    bool isHeld() const;
    void showValue();

    std::vector<PanelKnob*> knobs;
    PanelKnob* shownKnob = nullptr;
    bool shownForKeys = false;
    juce::Label valueLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueBubble)
};
} // namespace crvd
