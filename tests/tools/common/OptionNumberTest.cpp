#include "tools/common/ToolMain.h"

#include <gtest/gtest.h>

namespace
{
using crvd::tools::readNumber;

// What an option's value must fit besides NumberText's rules: the variable it goes into. A
// refused value leaves the variable as it was, so that an option's default never turns into
// half-read garbage.
TEST (OptionNumber, TakesOnlyNumbersTheTypeHolds)
{
    int count = 7;
    EXPECT_TRUE (readNumber ("920", count));
    EXPECT_EQ (count, 920);
    for (const char* refused : { "2147483648", "-2147483649", "920.5", "920px", "" })
    {
        EXPECT_FALSE (readNumber (refused, count)) << refused;
        EXPECT_EQ (count, 920) << refused;
    }

    float level = -100.0f;
    EXPECT_TRUE (readNumber ("-5", level));
    EXPECT_EQ (level, -5.0f);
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
