#pragma once

#include <juce_core/juce_core.h>

namespace crvd::text
{
// Resonance and Attack read as their value times this ("3.2" for 0.032, "100" for 1.0).
inline constexpr float kPanelScale = 100.0f;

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
