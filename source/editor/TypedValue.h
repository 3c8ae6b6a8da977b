#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace crvd
{
// What a value typed into the panel means for `parameter`, as a normalised value read by the
// parameter's own text-to-value rule; nothing when the text is not a value. Besides the
// parameter's own texts ("1.2 KHz", "-6.0 dB", "OFF") it takes a bare number in the unit the
// parameter shows at its low end ("500" is 500 Hz), units in any case ("-6 db") and a unit's
// unambiguous start ("1.2k").
std::optional<float> parseTypedValue (const juce::RangedAudioParameter& parameter, const juce::String& typed);

// Sets the parameter as one host gesture, the way a drag ends in one undo step.
void applyAsOneGesture (juce::RangedAudioParameter& parameter, float normalisedValue);
} // namespace crvd
