#pragma once

#include "framework/standalone/e2e/JackServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace daw
{
// What every jalv test starts from: a folder of its own (jalv's home and configuration), the LV2
// path with Corvid's bundle (hostLv2Path) and a JACK dummy server; all go with the test.
class JalvFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // jalv's environment, on this X display (":-1" for none: the plug-in's JUCE would otherwise
    // fall back to ":0").
    std::vector<std::string> jalvEnvironment (const std::string& display) const;

    std::filesystem::path folder;
    std::string lv2Path;
    std::unique_ptr<e2e::JackServer> jack;
};
} // namespace daw
