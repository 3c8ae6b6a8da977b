/*
 * Turns parameter values into display text and back, each pair sharing a unit suffix or
 * kPanelScale, so a change to one side must be matched in the other.
 */
#include "ParameterText.h"

namespace crvd::text
{
juce::String cutoffToText (float hz)
{
    // One decimal is kept, so 1540 shows as "1.5 KHz" and reads back as 1500.
    if (hz >= 1000.0f)
        return juce::String (hz / 1000.0f, 1) + " KHz";
    return juce::String (hz, 1) + " Hz";
}

float cutoffFromText (const juce::String& text)
{
    // The unit is stripped by length, not by looking at it.
    if (text.contains ("KHz"))
        return text.dropLastCharacters (4).getFloatValue() * 1000.0f;
    // "440.0 Hz" loses three characters, the space included, leaving 440.0.
    return text.dropLastCharacters (3).getFloatValue();
}

juce::String resonanceToText (float value) { return juce::String (value * kPanelScale, 1); }

float resonanceFromText (const juce::String& text) { return text.getFloatValue() / kPanelScale; }

juce::String envelopeAmountToText (float value)
{
    // The cut is half a panel unit: 0.004 shows OFF and reads back as 0.
    if (value < 0.005f)
        return "OFF";
    return juce::String (value * kPanelScale, 0);
}

float envelopeAmountFromText (const juce::String& text)
{
    if (text.equalsIgnoreCase ("OFF"))
        return 0.0f;
    return text.getFloatValue() / kPanelScale;
}

juce::String decibelsToText (float dB) { return juce::String (dB, 1) + " dB"; }

float decibelsFromText (const juce::String& text) { return text.dropLastCharacters (3).getFloatValue(); }
} // namespace crvd::text
