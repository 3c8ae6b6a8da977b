#pragma once

// Table-driven tests: a fixture run once for each case of a table, each case a struct whose
// `name` names its instantiation.

#include <gtest/gtest.h>

#include <string>

namespace testsupport
{
template <typename Fixture, typename Case>
class ForEachCase : public Fixture, public testing::WithParamInterface<Case>
{
};

// For INSTANTIATE_TEST_SUITE_P's last argument.
struct CaseName
{
    template <typename Case>
    std::string operator() (const testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};
} // namespace testsupport
