#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <string_view>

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

// Both conversions of one float parameter, and the factor the panel shows its value by (hosts
// that draw their own controls show it so too).
struct TextRules
{
    juce::String (*toText) (float);
    float (*fromText) (const juce::String&);
    float panelScale = 1.0f;
};

// The conversions of the float parameter with this ID; null for a switch or an unknown ID.
const TextRules* textRulesFor (std::string_view parameterID);

// A value typed the way the readouts show values, read by the parameter's own text-to-value rule,
// in its own units and not clamped to its range; nothing when the text is not a value (or the
// parameter has no text rules). Besides the parameter's own texts ("1.2 KHz", "-6.0 dB", "OFF")
// it takes a bare number in the unit the parameter shows at the low end of its range ("500" is
// 500 Hz, "15" is resonance 0.15), units in any case ("-6 db"), a unit's unambiguous start
// ("1.2k") and a number with an exponent ("1e3").
std::optional<float> readTypedValue (const juce::RangedAudioParameter& parameter, const juce::String& typed);
} // namespace crvd::text
