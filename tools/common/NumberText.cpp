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

namespace
{
enum class DoubleText
{
    finite,
    tooSmall, // nearer zero than any double but zero
    tooLarge,
    notANumber,
};

// The text read as a whole double. A text out of a double's range is read again, wider, only to
// tell which end it is beyond.
DoubleText readDouble (std::string_view text, double& value)
{
    // from_chars takes no leading '+', but people write one.
    if (! text.empty() && text.front() == '+')
    {
        text.remove_prefix (1);
        if (! text.empty() && text.front() == '-')
            return DoubleText::notANumber;
    }

    const auto* end = text.data() + text.size();
    const auto [last, status] = std::from_chars (text.data(), end, value, std::chars_format::general);
    if (last != end)
        return DoubleText::notANumber;
    if (status == std::errc::result_out_of_range)
    {
        long double wide = 0.0L;
        const auto widened = std::from_chars (text.data(), end, wide, std::chars_format::general);
        const bool small = widened.ec == std::errc() && std::fabs (wide) < 1.0L;
        value = small && text.front() == '-' ? -0.0 : 0.0;
        return small ? DoubleText::tooSmall : DoubleText::tooLarge;
    }
    return status == std::errc() && std::isfinite (value) ? DoubleText::finite : DoubleText::notANumber;
}
} // namespace

std::optional<double> parseNumber (std::string_view text)
{
    double value = 0.0;
    const auto read = readDouble (text, value);
    if (read == DoubleText::finite || read == DoubleText::tooSmall)
        return value;
    return std::nullopt;
}

bool isBeyondEveryDouble (std::string_view text)
{
    double value = 0.0;
    return readDouble (text, value) == DoubleText::tooLarge;
}
} // namespace crvd::tools
