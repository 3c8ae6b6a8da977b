#pragma once

#include <optional>
#include <string_view>

// Numbers as the command-line tools read them from their arguments and files.
namespace crvd::tools
{
// A whole decimal integer, nothing before or after it.
std::optional<long long> parseInteger (std::string_view text);

// A whole finite decimal number ("12", "-35.5", "+2", "1e3"); no spaces, units, inf or nan. One too
// close to zero for a double ("1e-400") is zero, as the nearest double is.
std::optional<double> parseNumber (std::string_view text);

// Whether the text is a whole decimal number too large for a double ("1e309"), which parseNumber
// refuses: a number all the same, beyond any range.
bool isBeyondEveryDouble (std::string_view text);
} // namespace crvd::tools
