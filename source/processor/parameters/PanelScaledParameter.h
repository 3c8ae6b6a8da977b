#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>

namespace crvd
{
// A float parameter that hosts showing a control's plain value (LV2) show in the numbers the
// panel reads: its value times `scale` (Resonance 0.032 as 3.2). Its value, the saved state and
// what VST3 hosts see stay in the parameter's own units.
class PanelScaledParameter : public juce::AudioParameterFloat
{
public:
    template <typename... Args>
    explicit PanelScaledParameter (float scaleToShow, Args&&... args)
        : juce::AudioParameterFloat (std::forward<Args> (args)...),
          scale (scaleToShow)
    {}

    float getHostValueScale() const noexcept override { return scale; }

private:
    const float scale;
};
} // namespace crvd
