#pragma once

#include <juce_core/juce_core.h>

namespace crvd::text
{
// Value/text conversions of the float parameters, as shown in hosts and in the editor's readouts.
// Text-to-value results are clamped and snapped by the parameter itself.
juce::String cutoffToText (float hz);
float cutoffFromText (const juce::String& text);

juce::String resonanceToText (float value);
float resonanceFromText (const juce::String& text);

juce::String envelopeAmountToText (float value);
float envelopeAmountFromText (const juce::String& text);

juce::String decibelsToText (float dB);
float decibelsFromText (const juce::String& text);
} // namespace crvd::text
