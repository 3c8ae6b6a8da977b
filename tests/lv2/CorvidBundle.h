#pragma once

#include "lv2/host/Lv2Host.h"
#include "lv2/host/Lv2Instance.h"
#include "support/ProcessingCases.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lv2test
{
// The plug-in's URI: projects and automation name the plug-in by it, so it never changes.
inline constexpr const char* kPluginUri = "urn:quarrylane:corvid";

// The LV2 property of a parameter: the plug-in URI, ':' and the parameter's string ID.
std::string parameterUri (const std::string& stringId);

// The folder the build writes Corvid.lv2 into, which holds nothing else: the host's LV2 path.
std::filesystem::path buildLv2Path();

using Setting = testsupport::ParameterSetting;

std::vector<lv2host::PropertyValue> asPatchSets (const std::vector<Setting>& settings);

// A host that sees the build's bundle only, and a temporary folder of the test's own.
class Lv2BundleTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The plug-in found by its URI (the test fails when it is missing).
    const LilvPlugin* corvid() const;

    // A new instance of it; nullptr (and a test failure) when lilv cannot create one.
    std::unique_ptr<lv2host::Lv2Instance> instantiate (double sampleRate, int maxBlockLength);

    std::string file (const std::string& name) const { return (folder / name).string(); }

    std::unique_ptr<lv2host::Lv2Host> host;
    std::filesystem::path folder;
};

// Reports the first sample where the two differ by more than `tolerance`, if any.
testing::AssertionResult closeSamples (const lv2host::Signal& actual, const lv2host::Signal& expected,
                                       float tolerance = 0.0f);
} // namespace lv2test
