#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace crvd
{
// An on/off parameter whose value reads exactly 0 or 1 (off below one half, on from one half),
// whatever value in between a host set. The saved state holds the switch's position, so a restore
// gives back exactly the value the host reads.
class SwitchParameter : public juce::AudioParameterBool
{
public:
    using juce::AudioParameterBool::AudioParameterBool;

    float getValue() const override { return get() ? 1.0f : 0.0f; }
};
} // namespace crvd
