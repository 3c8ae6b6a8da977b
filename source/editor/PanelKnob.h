#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace crvd
{
// A panel control that says when it gains keyboard focus, and what moved the focus there, and
// when it loses it: the focus mark follows what the keyboard focused.
template <typename Control>
class FocusReporting : public Control
{
public:
    using Control::Control;

    std::function<void (juce::Component::FocusChangeType cause)> onFocusGained;
    std::function<void()> onFocusLost;

protected:
    void focusGained (juce::Component::FocusChangeType cause) override
    {
        Control::focusGained (cause);
        if (onFocusGained)
            onFocusGained (cause);
    }

    void focusLost (juce::Component::FocusChangeType cause) override
    {
        Control::focusLost (cause);
        if (onFocusLost)
            onFocusLost();
    }
};

// A rotary control over a painted knob cap. With keyboard focus the arrow keys move it by a
// hundredth of its travel, or a tenth with Shift, each press one gesture of its parameter.
class PanelKnob : public FocusReporting<juce::Slider>
{
public:
    static constexpr double kKeyStep = 0.01;
    static constexpr double kLargeKeyStep = 0.1;

    PanelKnob();

    // The parameter the knob's attachment drives; null leaves the keys moving the plain slider.
    void setParameter (juce::RangedAudioParameter* parameterToUse) noexcept { parameter = parameterToUse; }
    juce::RangedAudioParameter* getParameter() const noexcept { return parameter; }

    bool keyPressed (const juce::KeyPress& key) override;

    // Called after a key has moved the knob.
    std::function<void()> onKeyMove;

private:
    juce::RangedAudioParameter* parameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelKnob)
};

// A square switch over a painted switch cap: Space toggles it as well as Return.
class PanelSwitch : public FocusReporting<juce::ToggleButton>
{
public:
    PanelSwitch() = default;

    bool keyPressed (const juce::KeyPress& key) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelSwitch)
};
} // namespace crvd
