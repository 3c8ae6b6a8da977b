/*
 * Turns typed text into a normalised parameter value and sets such a value as a single gesture.
 */
#include "TypedValue.h"

#include "source/processor/parameters/ParameterText.h"

#include <cmath>

namespace crvd
{
std::optional<float> parseTypedValue (const juce::RangedAudioParameter& parameter, const juce::String& typed)
{
    const auto value = text::readTypedValue (parameter, typed);
    if (! value)
        return std::nullopt;
    const float normalised = parameter.convertTo0to1 (*value);
    // Checked before the clamp: every comparison with NaN is false, so jlimit would let it
    // through.
    if (! std::isfinite (normalised))
        return std::nullopt;
    return juce::jlimit (0.0f, 1.0f, normalised);
}

void applyAsOneGesture (juce::RangedAudioParameter& parameter, float normalisedValue)
{
    // The begin and end calls must stay paired around the change.
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}
} // namespace crvd
