// The processor's state through a host's LV2 state save and reload: lilv asks the plug-in for
// its state, writes it as a state file as hosts do with their projects, and a new instance is
// restored from that file.

#include "CorvidBundle.h"

#include "source/processor/ParameterIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
using lv2test::Setting;

constexpr double kSampleRate = 44100.0;
constexpr int kMaxBlockLength = 256;

// Every parameter away from its default and on its step grid.
const std::vector<Setting> kAwayFromDefaults {
    { crvd::ids::cutoff, 1234.5f },    { crvd::ids::resonance, 0.123f }, { crvd::ids::envelopeAmount, 0.37f },
    { crvd::ids::threshold, -52.5f },  { crvd::ids::outputLevel, -7.5f }, { crvd::ids::bypass, 1.0f },
    { crvd::ids::bit12, 0.0f },        { crvd::ids::monoSum, 1.0f },     { crvd::ids::saturation, 0.0f },
    { crvd::ids::noise, 0.0f },
};

const lv2host::Signal kSilence (2, std::vector<float> (64, 0.0f));

class Lv2StateTest : public lv2test::Lv2BundleTest
{
protected:
    // Saves the state of an instance that was given `settings`, and returns the state file.
    std::string saveStateWith (const std::vector<Setting>& settings)
    {
        auto original = instantiate (kSampleRate, kMaxBlockLength);
        if (original == nullptr)
            return {};
        original->process (kSilence, 64, lv2test::asPatchSets (settings));
        const auto error = original->saveState (file ("saved.lv2"), "state.ttl");
        EXPECT_EQ (error, "");
        return error.empty() ? file ("saved.lv2/state.ttl") : std::string();
    }

    // The values a restored instance reports to the host on its first block, by property URI.
    static std::map<std::string, float> reportedAfterRestore (lv2host::Lv2Instance& instance, const std::string& stateFile)
    {
        EXPECT_EQ (instance.restoreState (stateFile), "");
        instance.process (kSilence, 64);
        std::map<std::string, float> values;
        for (const auto& change : instance.reported())
            values[change.property] = change.value;
        return values;
    }
};

TEST_F (Lv2StateTest, SaveAndReloadBringsEveryParameterBack)
{
    const auto stateFile = saveStateWith (kAwayFromDefaults);
    ASSERT_TRUE (std::filesystem::is_regular_file (stateFile)) << stateFile;

    auto restored = instantiate (kSampleRate, kMaxBlockLength);
    ASSERT_NE (restored, nullptr);
    const auto values = reportedAfterRestore (*restored, stateFile);

    // The host learns every restored value through patch:Set, so its own view follows.
    ASSERT_EQ (values.size(), kAwayFromDefaults.size());
    for (const auto& expected : kAwayFromDefaults)
    {
        SCOPED_TRACE (expected.id);
        const auto it = values.find (lv2test::parameterUri (expected.id));
        ASSERT_NE (it, values.end());
        EXPECT_NEAR (it->second, expected.value, 1e-5f * std::max (1.0f, std::abs (expected.value)));
    }
}
} // namespace
