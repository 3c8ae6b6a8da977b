#pragma once

#include <optional>
#include <string_view>

namespace qlk::state
{
// A parameter value as a saved state holds it, read with defined behaviour for every text. The whole text must be one decimal
// number (optionally signed, optionally with an exponent, whitespace around it allowed), as JUCE
// writes numbers and has always read them; anything else is refused, and so are infinities and
// NaN. A magnitude too small for a double reads as zero, as JUCE reads it.
std::optional<double> readStateNumber (std::string_view text) noexcept;
} // namespace qlk::state
