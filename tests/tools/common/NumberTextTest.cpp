#include "tools/common/NumberText.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string_view>

namespace
{
using crvd::tools::parseInteger;
using crvd::tools::parseNumber;

struct NumberCase
{
    std::string_view text;
    std::optional<double> expected;
};

TEST (NumberText, ReadsWholeFiniteNumbersOnly)
{
    const NumberCase cases[] = {
        { "12", 12.0 },
        { "-35.5", -35.5 },
        { "+2", 2.0 },
        { "1e3", 1000.0 },
        { "0.032", 0.032 },
        { ".5", 0.5 },
        { "", std::nullopt },
        { "+", std::nullopt },
        { "+-2", std::nullopt },
        { "--2", std::nullopt },
        { " 12", std::nullopt },
        { "12 ", std::nullopt },
        { "1200Hz", std::nullopt },
        { "12,5", std::nullopt },
        { "0x10", std::nullopt },
        { "1e999", std::nullopt }, // out of range
        { "inf", std::nullopt },
        { "-inf", std::nullopt },
        { "infinity", std::nullopt },
        { "nan", std::nullopt },
        { "+nan", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ (parseNumber (c.text), c.expected) << "'" << c.text << "'";
}

TEST (NumberText, ReadsTheTextUpToItsEndNotToATerminator)
{
    // Views into a longer argument, as "--set cutoff=1200" is split.
    constexpr std::string_view argument = "1200Hz";
    EXPECT_EQ (parseNumber (argument.substr (0, 4)), 1200.0);
    EXPECT_EQ (parseInteger (argument.substr (0, 4)), 1200);
}

struct IntegerCase
{
    std::string_view text;
    std::optional<long long> expected;
};

TEST (NumberText, ReadsWholeIntegersOnly)
{
    const IntegerCase cases[] = {
        { "512", 512 },
        { "-1", -1 },
        { "0", 0 },
        { "9223372036854775807", std::numeric_limits<long long>::max() },
        { "", std::nullopt },
        { "+512", std::nullopt }, // unlike parseNumber
        { "512.0", std::nullopt },
        { "1e3", std::nullopt },
        { "512 ", std::nullopt },
        { " 512", std::nullopt },
        { "64k", std::nullopt },
        { "9223372036854775808", std::nullopt }, // out of range
        { "nan", std::nullopt },
        { "inf", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ (parseInteger (c.text), c.expected) << "'" << c.text << "'";
}
} // namespace
