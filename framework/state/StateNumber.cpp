#include "StateNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace qlk::state
{
namespace
{
// Far beyond any digit count a text can hold, so saturating here never changes a comparison.
constexpr long long kExponentCeiling = 1'000'000'000'000'000LL;

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool isSpace (char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }

std::string_view trimmed (std::string_view text) noexcept
{
    while (! text.empty() && isSpace (text.front()))
        text.remove_prefix (1);
    while (! text.empty() && isSpace (text.back()))
        text.remove_suffix (1);
    return text;
}

// For a whole decimal number too far from one for a double: whether it lies below one in
// magnitude, that is whether the power of ten of its first significant digit is negative.
bool liesBelowOne (std::string_view number) noexcept
{
    std::size_t i = number.empty() || number[0] != '-' ? 0 : 1;
    bool significantSeen = false;
    // Starts at -1 so that the first significant digit makes it 0: "250" ends at 2, for 10^2.
    long long leadingPower = -1;
    for (; i < number.size() && isDigit (number[i]); ++i)
    {
        significantSeen = significantSeen || number[i] != '0';
        leadingPower += significantSeen ? 1 : 0;
    }
    if (i < number.size() && number[i] == '.')
        for (++i; i < number.size() && isDigit (number[i]); ++i)
            if (! significantSeen)
            {
                // Each zero straight after the point lowers the power by one, and the first other
                // digit fixes it: "0.004" gives -3.
                significantSeen = number[i] != '0';
                leadingPower -= significantSeen ? 0 : 1;
            }
    if (! significantSeen)
        return true;

    long long exponent = 0;
    bool negativeExponent = false;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E'))
    {
        ++i;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            negativeExponent = number[i++] == '-';
        // Capped after each digit, so the next multiplication by ten cannot overflow.
        for (; i < number.size() && isDigit (number[i]); ++i)
            exponent = std::min (exponent * 10 + (number[i] - '0'), kExponentCeiling);
    }
    // "123e-400" gives 2 - 400, below one; "0.001e400" gives -3 + 400, which is not.
    return leadingPower + (negativeExponent ? -exponent : exponent) < 0;
}
} // namespace

std::optional<double> readStateNumber (std::string_view text) noexcept
{
    auto number = trimmed (text);
    if (! number.empty() && number.front() == '+')
    {
        number.remove_prefix (1);
        if (! number.empty() && number.front() == '-')
            return std::nullopt;
    }

    double value = 0.0;
    const auto* const end = number.data() + number.size();
    const auto [stop, error] = std::from_chars (number.data(), end, value, std::chars_format::general);
    if (number.empty() || stop != end)
        return std::nullopt;
    if (error == std::errc::result_out_of_range)
        return liesBelowOne (number) ? std::optional<double> (number.front() == '-' ? -0.0 : 0.0) : std::nullopt;
    if (error != std::errc() || ! std::isfinite (value))
        return std::nullopt;
    return value;
}
} // namespace qlk::state
