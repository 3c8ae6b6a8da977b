#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qlk::state
{
// A parameter value as a saved state holds it, read with defined behaviour for every text: JUCE
// 7.0.5's reader overflows a signed integer on a long exponent. The whole text must be one decimal
// number (optionally signed, optionally with an exponent, whitespace around it allowed), as JUCE
// writes numbers and has always read them; anything else is refused, and so are infinities and
// NaN. A magnitude too small for a double reads as zero, as JUCE reads it.
std::optional<double> readStateNumber (std::string_view text) noexcept;

// Whether JUCE's own reader stays defined on a text readStateNumber accepted: a short text whose
// exponent, if any, has at most three digits.
bool isSafeForTheFrameworksReader (std::string_view text) noexcept;

// The shortest text that reads back as exactly this number, in a form JUCE reads safely.
std::string shortestNumberText (double value);
} // namespace qlk::state
