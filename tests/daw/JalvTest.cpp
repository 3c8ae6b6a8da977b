// jalv, the LV2 reference host (Debian's 1.6.6), running Corvid on a JACK dummy server of the
// test's own: its console prints every control's value as a user asks for it ("controls"), from
// the settings it started with, after choosing a preset and after loading a saved state.

#include "JalvConsole.h"
#include "JalvFixture.h"

#include "lv2/CorvidBundle.h"

#include "source/presets/FactoryPresets.h"
#include "source/processor/parameters/ParameterIds.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using lv2test::Setting;

class JalvConsoleTest : public daw::JalvFixture
{
protected:
    void TearDown() override
    {
        jalv.reset();
        JalvFixture::TearDown();
    }

    // Starts jalv with these settings as -c SYMBOL=VALUE (in the numbers it shows) and any other
    // arguments.
    void startJalv (const std::vector<Setting>& settings, std::vector<std::string> arguments = {})
    {
        for (const auto& s : lv2test::asPortValues (settings))
        {
            arguments.push_back ("-c");
            arguments.push_back (s.symbol + "=" + std::to_string (s.value));
        }
        std::string problem;
        jalv = daw::JalvConsole::start (arguments, jalvEnvironment (":-1"), (folder / "jalv.log").string(), problem);
        ASSERT_NE (jalv, nullptr) << problem;
    }

    // jalv's "controls" shows every parameter at its setting, and those not set at their default,
    // in the numbers it shows (lv2test::hostValueOf).
    testing::AssertionResult printsValues (const std::vector<Setting>& settings)
    {
        std::vector<Setting> shown;
        for (const auto& defaultSetting : lv2test::kDefaults)
        {
            auto s = defaultSetting;
            for (const auto& set : settings)
                if (std::string (set.id) == s.id)
                    s.value = set.value;
            shown.push_back ({ s.id, lv2test::hostValueOf (s) });
        }
        auto result = lv2test::haveValues (jalv->controls (shown.size()), shown);
        if (! result)
            result << "; jalv printed:\n" << jalv->logText();
        return result;
    }

    std::unique_ptr<daw::JalvConsole> jalv;
};

TEST_F (JalvConsoleTest, PrintsEveryParameterAtItsValue)
{
    const std::vector<Setting> settings { { crvd::ids::cutoff, 1234.5f },
                                          { crvd::ids::resonance, 0.123f },
                                          { crvd::ids::noise, 0.0f } };
    startJalv (settings);
    EXPECT_TRUE (printsValues (settings));
}

TEST_F (JalvConsoleTest, ThePresetDefaultSetsEveryParameterToItsDefault)
{
    startJalv (lv2test::kAwayFromDefaults);
    ASSERT_TRUE (printsValues (lv2test::kAwayFromDefaults));
    ASSERT_TRUE (jalv->send ("presets"));
    ASSERT_TRUE (jalv->waitForOutput ("urn:quarrylane:corvid:preset1 (Default)")) << jalv->logText();
    ASSERT_TRUE (jalv->send ("preset urn:quarrylane:corvid:preset1"));
    EXPECT_TRUE (printsValues ({}));
}

// A factory preset chosen by its name, as a user picks it from jalv's list ("presets" prints each
// preset's URI and name), sets every value it holds.
TEST_F (JalvConsoleTest, AFactoryPresetChosenByNameSetsItsValues)
{
    const auto* preset = crvd::presets::findFactoryPreset ("Plucked Bass");
    ASSERT_NE (preset, nullptr);
    startJalv (lv2test::kAwayFromDefaults);
    ASSERT_TRUE (printsValues (lv2test::kAwayFromDefaults));
    ASSERT_TRUE (jalv->send ("presets"));
    const auto listed = std::string (" (") + preset->name + ")";
    ASSERT_TRUE (jalv->waitForOutput (listed)) << jalv->logText();
    const auto log = jalv->logText();
    const auto end = log.rfind (listed);
    const auto start = log.rfind ('\n', end) + 1;
    ASSERT_TRUE (jalv->send ("preset " + log.substr (start, end - start)));
    std::vector<Setting> values;
    for (const auto& [id, value] : preset->values)
        values.push_back ({ id, value });
    EXPECT_TRUE (printsValues (values));
}

// A state a host saved (lilv writes the plug-in's own state and every port's value, as jalv's
// "Save" does) comes back with every value when jalv loads it.
TEST_F (JalvConsoleTest, ShowsEveryValueOfAStateItLoads)
{
    lv2host::Lv2Host host (lv2Path);
    const auto* plugin = host.findPlugin (lv2test::kPluginUri);
    ASSERT_NE (plugin, nullptr);
    auto created = lv2host::Lv2Instance::create (host, *plugin, 48000.0, 256);
    ASSERT_NE (created.instance, nullptr) << created.error;
    const lv2host::Signal silence (2, std::vector<float> (256));
    created.instance->process (silence, 256, lv2test::asPortValues (lv2test::kAwayFromDefaults));
    ASSERT_EQ (created.instance->saveState ((folder / "saved").string(), "state.ttl"), "");

    startJalv ({}, { "-l", (folder / "saved").string() });
    EXPECT_TRUE (printsValues (lv2test::kAwayFromDefaults));
}
} // namespace
