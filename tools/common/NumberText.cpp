/*
 * Parses whole strings with std::from_chars, which ignores the locale, and gives nullopt unless
 * every character was used.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace crvd::tools
{
std::optional<long long> parseInteger (std::string_view text)
{
    long long value = 0;
    const auto* end = text.data() + text.size();
    const auto [last, status] = std::from_chars (text.data(), end, value);
    // Stopping early means trailing text, as in "12x"; a value too big for long long sets status.
    if (text.empty() || status != std::errc() || last != end)
        return std::nullopt;
    return value;
}

std::optional<double> parseNumber (std::string_view text)
{
    // from_chars takes no leading '+', but people write one.
    if (! text.empty() && text.front() == '+')
    {
        text.remove_prefix (1);
        // Without this, "+-5" would be read as -5.
        if (! text.empty() && text.front() == '-')
            return std::nullopt;
    }

    double value = 0.0;
    const auto* end = text.data() + text.size();
    const auto [last, status] = std::from_chars (text.data(), end, value, std::chars_format::general);
    // from_chars accepts "inf" and "nan", so finiteness is checked separately.
    if (status != std::errc() || last != end || ! std::isfinite (value))
        return std::nullopt;
    return value;
}
} // namespace crvd::tools
