#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace crvd
{
// A rotary control over a painted knob cap. With keyboard focus the arrow keys move it by a
// hundredth of its travel, or a tenth with Shift, each press one gesture of its parameter.
class PanelKnob : public juce::Slider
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
class PanelSwitch : public juce::ToggleButton
{
public:
    PanelSwitch() = default;

    bool keyPressed (const juce::KeyPress& key) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelSwitch)
};
} // namespace crvd
