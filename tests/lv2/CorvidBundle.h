#pragma once

#include "lv2/host/Lv2Host.h"
#include "lv2/host/Lv2Instance.h"
#include "support/ProcessingCases.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lv2test
{
// The plug-in's URI: projects and automation name the plug-in by it, so it never changes.
inline constexpr const char* kPluginUri = "urn:quarrylane:corvid";

// The folder the build writes Corvid.lv2 into, which holds nothing else: the host's LV2 path.
std::filesystem::path buildLv2Path();

using Setting = testsupport::ParameterSetting;

// A fresh instance's values, and every parameter away from its default and on its step grid.
inline const std::vector<Setting> kDefaults {
    { crvd::ids::cutoff, 500.0f },    { crvd::ids::resonance, 0.032f }, { crvd::ids::envelopeAmount, 1.0f },
    { crvd::ids::threshold, -35.0f }, { crvd::ids::outputLevel, 0.0f }, { crvd::ids::bypass, 0.0f },
    { crvd::ids::bit12, 1.0f },       { crvd::ids::monoSum, 0.0f },     { crvd::ids::saturation, 1.0f },
    { crvd::ids::noise, 1.0f },
};
inline const std::vector<Setting> kAwayFromDefaults {
    { crvd::ids::cutoff, 1234.5f },   { crvd::ids::resonance, 0.123f },  { crvd::ids::envelopeAmount, 0.37f },
    { crvd::ids::threshold, -52.5f }, { crvd::ids::outputLevel, -7.5f }, { crvd::ids::bypass, 1.0f },
    { crvd::ids::bit12, 0.0f },       { crvd::ids::monoSum, 1.0f },      { crvd::ids::saturation, 0.0f },
    { crvd::ids::noise, 0.0f },
};

// What a host shows, and sets a parameter's port to, for a setting in the parameter's own units:
// Resonance and Attack in the panel's numbers (a hundred times the value), the rest as they are.
float hostValueOf (const Setting& setting);

// The settings as control port values; each parameter's port symbol is its string ID.
std::vector<lv2host::PortValue> asPortValues (const std::vector<Setting>& settings);

// The parameter values the instance has, by ID in their own units, as its saved state holds them
// (lilv saves it into `folder`); empty when it cannot be saved or read back.
std::map<std::string, float> processorValues (lv2host::Lv2Instance& instance, const std::string& folder);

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

// The values equal the settings, each within float rounding of its own size.
testing::AssertionResult haveValues (const std::map<std::string, float>& values, const std::vector<Setting>& settings);

// Reports the first sample where the two differ by more than `tolerance`, if any.
testing::AssertionResult closeSamples (const lv2host::Signal& actual, const lv2host::Signal& expected,
                                       float tolerance = 0.0f);
} // namespace lv2test
