#include "tools/common/NumberText.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string_view>

namespace
{
using crvd::tools::isBeyondEveryDouble;
using crvd::tools::parseInteger;
using crvd::tools::parseNumber;

// Each text as both readers take it: parseNumber for values (--set, state files, the drawing
// tools' options), parseInteger for counts (--block-size, --bit-depth, --width).
struct Case
{
    std::string_view text;
    std::optional<double> number;
    std::optional<long long> integer;
};

constexpr auto none = std::nullopt;

const Case kCases[] = {
    { "512", 512.0, 512 },
    { "0", 0.0, 0 },
    { "-1", -1.0, -1 },
    { "-35.5", -35.5, none },
    { "0.032", 0.032, none },
    { ".5", 0.5, none },
    { "1e3", 1000.0, none },
    { "+2", 2.0, none }, // people write the sign; counts take none
    { "9223372036854775807", 9223372036854775807.0, std::numeric_limits<long long>::max() },
    { "9223372036854775808", 9223372036854775808.0, none }, // too large for a count
    { "1e-400", 0.0, none },                                // nearer zero than any double: zero
    { "-1e-400", -0.0, none },
};

// Texts neither reader takes: empty, signs alone, spaces, units and other junk around the
// number, out of range, not finite.
constexpr std::string_view kRefused[] = { "",     "+",    "-",     "+-2", "--2",  " 12",      "12 ", "1200Hz", "64k",
                                          "12,5", "0x10", "1e999", "inf", "-inf", "infinity", "nan", "+nan" };

TEST (NumberText, ReadsWholeFiniteNumbersOnly)
{
    for (const auto& c : kCases)
    {
        EXPECT_EQ (parseNumber (c.text), c.number) << "parseNumber ('" << c.text << "')";
        EXPECT_EQ (parseInteger (c.text), c.integer) << "parseInteger ('" << c.text << "')";
    }
    for (const auto text : kRefused)
    {
        EXPECT_EQ (parseNumber (text), std::nullopt) << "parseNumber ('" << text << "')";
        EXPECT_EQ (parseInteger (text), std::nullopt) << "parseInteger ('" << text << "')";
    }
}

// A number too large for a double is refused as one out of range, not as text that is no number.
TEST (NumberText, TellsNumbersBeyondEveryDoubleFromOtherTexts)
{
    for (const auto text : { "1e309", "-1e309", "+1e999", "1.7976931348623159e308" })
        EXPECT_TRUE (isBeyondEveryDouble (text)) << text;
    for (const auto text : { "1e308", "1e-400", "-1e-400", "12", "", "inf", "nan", "1e309Hz", "+-1e309", "0x10" })
        EXPECT_FALSE (isBeyondEveryDouble (text)) << text;
}

TEST (NumberText, ReadsTheTextUpToItsEndNotToATerminator)
{
    // A view into a longer argument, as "--set cutoff=1200Hz" might be cut.
    constexpr std::string_view argument = "1200Hz";
    EXPECT_EQ (parseNumber (argument.substr (0, 4)), 1200.0);
    EXPECT_EQ (parseInteger (argument.substr (0, 4)), 1200);
}
} // namespace
