/*
 * Checks how a command line is split into option values and one positional argument, and how an
 * option's text becomes a number. The first test runs a table of command lines through
 * readArguments with a single --level option whose callback stores the value and can refuse it.
 * The second calls readNumber on the same variable repeatedly, so each refusal is checked against
 * the last accepted value.
 */
#include "tools/common/ToolMain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using crvd::tools::readArguments;
using crvd::tools::readNumber;

struct ArgumentsCase
{
    std::vector<const char*> args;
    bool accepted;
    const char* positional; // when accepted
    const char* level;      // the --level value read, "" when none
};

TEST (Arguments, ReadsTheTablesOptionsAndOnePositionalArgument)
{
    const ArgumentsCase cases[] = {
        { { "out.png" }, true, "out.png", "" },
        { { "--level", "3", "out.png" }, true, "out.png", "3" },
        { { "out.png", "--level", "-3" }, true, "out.png", "-3" },
        { { "--level", "--level", "out.png" }, true, "out.png", "--level" }, // a value may look like an option
        { {}, true, "", "" },
        { { "out.png", "other.png" }, false, "", "" },
        { { "--colour", "red", "out.png" }, false, "", "" },
        { { "out.png", "--level" }, false, "", "" },
        { { "--level", "loud", "out.png" }, false, "", "" },
        { { "" }, false, "", "" },
    };
    for (const auto& c : cases)
    {
        const std::vector<std::string> args (c.args.begin(), c.args.end());
        std::string line;
        for (const auto& a : args)
            line += a + " ";
        // Fresh for each case, so an empty level afterwards means the callback stored nothing.
        juce::String level;
        const std::vector<crvd::tools::Option> options {
            { "--level",
              [&level] (const juce::String& v)
              {
                  level = v;
                  // Returning false must make the whole line fail, even though "loud" is already
                  // stored in level.
                  return v != "loud";
              } },
        };
        // Starts non-empty so that the case without arguments proves readArguments clears it to
        // "".
        std::string positional = "left over";
        const bool accepted = readArguments (args, options, positional);
        EXPECT_EQ (accepted, c.accepted) << line;
        // After a refusal neither output is compared, so the table's empty strings there promise
        // nothing.
        if (accepted)
        {
            EXPECT_EQ (positional, c.positional) << line;
            EXPECT_EQ (level, c.level) << line;
        }
    }
}

// What an option's value must fit besides NumberText's rules: the variable it goes into. A
// refused value leaves the variable as it was, so that an option's default never turns into
// half-read garbage.
TEST (OptionNumber, TakesOnlyNumbersTheTypeHolds)
{
    int count = 7;
    EXPECT_TRUE (readNumber ("920", count));
    EXPECT_EQ (count, 920);
    // The first two lie one past either end of a 32-bit int.
    for (const char* refused : { "2147483648", "-2147483649", "920.5", "920px", "" })
    {
        EXPECT_FALSE (readNumber (refused, count)) << refused;
        EXPECT_EQ (count, 920) << refused;
    }

    float level = -100.0f;
    EXPECT_TRUE (readNumber ("-5", level));
    EXPECT_EQ (level, -5.0f);
    // A float ends near 3.4e38, so 1e39 is refused here, yet the double below takes it.
    for (const char* refused : { "1e39", "-1e39", "inf", "-5dB" })
    {
        EXPECT_FALSE (readNumber (refused, level)) << refused;
        EXPECT_EQ (level, -5.0f) << refused;
    }

    double rate = 44100.0;
    EXPECT_TRUE (readNumber ("1e39", rate));
    EXPECT_EQ (rate, 1e39);
    EXPECT_FALSE (readNumber ("nan", rate));
    EXPECT_EQ (rate, 1e39);
}
} // namespace
