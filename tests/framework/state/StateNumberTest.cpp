// Numbers read from a saved state: one whole finite decimal number or nothing, with defined
// behaviour on every text (JUCE 7.0.5's own reader overflows an int on a long exponent), and the
// same number the framework reads for every text the framework writes.

#include "framework/state/StateNumber.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>

namespace
{
using qlk::state::readStateNumber;

struct NumberCase
{
    const char* text;
    std::optional<double> number;
};

const NumberCase kNumberCases[] = {
    // As the framework writes parameter values.
    { "500.0", 500.0 },
    { "0.03200000151991844", 0.03200000151991844 },
    { "-35.0", -35.0 },
    { "0.0", 0.0 },
    { "7.62939453125e-07", 7.62939453125e-07 },
    { "1e+06", 1.0e6 },
    // Other spellings the framework has always read as the same number.
    { "1E3", 1000.0 },
    { ".5", 0.5 },
    { "5.", 5.0 },
    { "+2.5", 2.5 },
    { "  42 ", 42.0 },
    { "\t\n1\r", 1.0 },
    { "123456789012345678901234567890e-50", 1.2345678901234568e-21 },
    { "1e-310", 1.0e-310 },
    // Exponents far beyond an int: a zero stays zero, a magnitude too small reads as zero.
    { "0.e03200000151991844", 0.0 },
    { "0e99999999999999999999999", 0.0 },
    { "1e-400", 0.0 },
    { "0.000001e-99999999999999999999", 0.0 },
    { "12345678901234567890e-99999999999999999999", 0.0 },
    // Too large for a double.
    { "1e400", std::nullopt },
    { "1e99999999999999999999", std::nullopt },
    { "1e4294967297", std::nullopt }, // an int wraps this exponent round to 1
    { "0.0000001e400", std::nullopt },
    // Not finite.
    { "nan", std::nullopt },
    { "NaN", std::nullopt },
    { "inf", std::nullopt },
    { "-inf", std::nullopt },
    { "infinity", std::nullopt },
    // Not one whole number.
    { "", std::nullopt },
    { "   ", std::nullopt },
    { "+", std::nullopt },
    { "-", std::nullopt },
    { ".", std::nullopt },
    { "abc", std::nullopt },
    { "1.5x", std::nullopt },
    { "800.0 Hz", std::nullopt },
    { "1e", std::nullopt },
    { "1e+", std::nullopt },
    { "0x10", std::nullopt },
    { "+-1", std::nullopt },
    { "--1", std::nullopt },
    { "-+1", std::nullopt },
    { "1 2", std::nullopt },
    { "1,5", std::nullopt },
};

TEST (StateNumber, ReadsOneWholeFiniteNumberOrNothing)
{
    for (const auto& c : kNumberCases)
    {
        SCOPED_TRACE (std::string ("'") + c.text + "'");
        const auto number = readStateNumber (c.text);
        ASSERT_EQ (number.has_value(), c.number.has_value());
        if (number.has_value())
        {
            EXPECT_EQ (*number, *c.number);
        }
    }
}

TEST (StateNumber, KeepsTheSignOfAZeroTooSmallToHold)
{
    const auto negative = readStateNumber ("-1e-400");
    ASSERT_TRUE (negative.has_value());
    EXPECT_EQ (*negative, 0.0);
    EXPECT_TRUE (std::signbit (*negative));
    EXPECT_FALSE (std::signbit (*readStateNumber ("1e-400")));
}

// What existing files hold stays readable, as the very parameter value the framework read from it.
// (The framework's reader is not always correctly rounded in a double's last bit; a parameter
// holds a float, which both readings give alike.)
TEST (StateNumber, AgreesWithTheFrameworkOnEveryNumberTheFrameworkWrites)
{
    std::mt19937 rng (20240611);
    std::uniform_real_distribution<float> wide (-20000.0f, 20000.0f), narrow (-1.0e-4f, 1.0e-4f);
    for (int i = 0; i < 20000; ++i)
    {
        const float value = i % 2 == 0 ? wide (rng) : narrow (rng);
        const auto text = juce::var (static_cast<double> (value)).toString();
        SCOPED_TRACE (text);
        const auto number = readStateNumber (text.toStdString());
        ASSERT_TRUE (number.has_value());
        EXPECT_EQ (static_cast<float> (*number), value);
        EXPECT_EQ (static_cast<float> (*number), static_cast<float> (text.getDoubleValue()));
    }
}
} // namespace
