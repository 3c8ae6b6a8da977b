#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <optional>
#include <string>

namespace e2e
{
// Parameter values by identifier, in the parameters' own units (Hz, dB, 0/1 for switches).
using ParameterValues = std::map<std::string, float>;

ParameterValues defaultParameterValues();

// The processor's state block with these values (others at their defaults), base64-encoded as the
// program stores it under "filterState".
juce::String encodedStateWith (const ParameterValues& values);

// The values a "filterState" text holds; nothing unless it is a state block of the processor.
std::optional<ParameterValues> decodeState (const juce::String& filterState);

std::string describe (const ParameterValues& values);
} // namespace e2e
