#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace crvd
{
// What a value typed into the panel sets `parameter` to, normalised: the value the readouts'
// rule reads (text::readTypedValue) clamped to the parameter's range; nothing when the text is not
// a value.
std::optional<float> parseTypedValue (const juce::RangedAudioParameter& parameter, const juce::String& typed);

// Sets the parameter as one host gesture, the way a drag ends in one undo step.
void applyAsOneGesture (juce::RangedAudioParameter& parameter, float normalisedValue);
} // namespace crvd
