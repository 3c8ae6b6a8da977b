// The processor's state through a host's LV2 state save and reload: lilv asks the plug-in for
// its state, writes it as a state file as hosts do with their projects, and a new instance is
// restored from that file.

#include "CorvidBundle.h"

#include "source/processor/ParameterIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <utility>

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

    // Every parameter reported, at its value in kAwayFromDefaults.
    static void expectAwayFromDefaults (const std::map<std::string, float>& values)
    {
        ASSERT_EQ (values.size(), kAwayFromDefaults.size());
        for (const auto& expected : kAwayFromDefaults)
        {
            SCOPED_TRACE (expected.id);
            const auto it = values.find (lv2test::parameterUri (expected.id));
            ASSERT_NE (it, values.end());
            EXPECT_NEAR (it->second, expected.value, 1e-5f * std::max (1.0f, std::abs (expected.value)));
        }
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
    expectAwayFromDefaults (values);
}

// The state string as the saved state file holds it (lilv writes it as one quoted literal).
std::string stateStringIn (const std::string& stateFile)
{
    std::ifstream in (stateFile);
    const std::string text ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    const auto key = text.find (std::string (lv2test::kPluginUri) + ":StateString>");
    const auto open = text.find ('"', key);
    const auto close = text.find ('"', open + 1);
    return key == std::string::npos || close == std::string::npos ? std::string() : text.substr (open + 1, close - open - 1);
}

// JUCE's own "base64" of a block ("<byte count>.<six bits a character>"), as a host stores it.
std::string encodedAsTheWrapperStoresIt (const std::string& bytes)
{
    static const char alphabet[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    std::string out = std::to_string (bytes.size()) + ".";
    for (std::size_t bit = 0; bit < bytes.size() * 8; bit += 6)
    {
        int value = 0;
        for (int k = 0; k < 6 && bit + static_cast<std::size_t> (k) < bytes.size() * 8; ++k)
            value |= ((static_cast<unsigned char> (bytes[(bit + k) / 8]) >> ((bit + k) % 8)) & 1) << k;
        out += alphabet[value];
    }
    return out;
}

std::string stateBlock (const std::string& text)
{
    std::string block = "VC2!";
    for (int i = 0; i < 4; ++i)
        block += static_cast<char> (text.size() >> (8 * i));
    return block + text + '\0';
}

// A project's state string that does not decode, or decodes to a block the processor refuses,
// once aborted the host (a count of -5 made the decoder allocate without bound) or crashed it.
// Now the restore fails, says so, and the instance keeps its values; the real state string still
// restores.
TEST_F (Lv2StateTest, AStateStringThatDoesNotDecodeIsAFailedRestore)
{
    const auto stateFile = saveStateWith (kAwayFromDefaults);
    const auto saved = stateStringIn (stateFile);
    ASSERT_FALSE (saved.empty()) << stateFile;
    const auto property = std::string (lv2test::kPluginUri) + ":StateString";

    const std::pair<const char*, std::string> cases[] = {
        { "a negative count", "-5.AAAA" },
        { "a count its characters cannot fill", "2147483647.AAAA" },
        { "a count past 64 bits", "99999999999999999999." + saved.substr (saved.find ('.') + 1) },
        { "no count at all", "AAAA" },
        { "an entity expanding into itself", encodedAsTheWrapperStoresIt (stateBlock (
              R"(<!DOCTYPE Corvid [<!ENTITY a "&.a;">]><Corvid><PARAM id="cutoff" value="&a;"/></Corvid>)")) },
        { "a value of NaN", encodedAsTheWrapperStoresIt (stateBlock (R"(<Corvid><PARAM id="cutoff" value="nan"/></Corvid>)")) },
    };
    for (const auto& [name, text] : cases)
    {
        SCOPED_TRACE (name);
        auto instance = instantiate (kSampleRate, kMaxBlockLength);
        ASSERT_NE (instance, nullptr);
        EXPECT_EQ (instance->restoreStringProperty (property, saved), LV2_STATE_SUCCESS);
        instance->process (kSilence, 64);

        EXPECT_EQ (instance->restoreStringProperty (property, text), LV2_STATE_ERR_UNKNOWN);
        instance->askForValues();
        instance->process (kSilence, 64);
        std::map<std::string, float> values;
        for (const auto& reported : instance->reported())
            values[reported.property] = reported.value;
        expectAwayFromDefaults (values);
    }
}

// The same through lilv, as a host reopening the project does: the plug-in is left as it was and
// the host goes on.
TEST_F (Lv2StateTest, AProjectWhoseStateDoesNotDecodeReopensWithTheInstanceUntouched)
{
    const auto stateFile = saveStateWith (kAwayFromDefaults);
    std::string text;
    {
        std::ifstream in (stateFile);
        text.assign ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    }
    const auto saved = stateStringIn (stateFile);
    ASSERT_FALSE (saved.empty());
    text.replace (text.find (saved), saved.size(), "-5.AAAA");
    std::ofstream (stateFile, std::ios::trunc) << text;

    auto restored = instantiate (kSampleRate, kMaxBlockLength);
    ASSERT_NE (restored, nullptr);
    restored->askForValues (lv2test::parameterUri (crvd::ids::cutoff));
    const auto values = reportedAfterRestore (*restored, stateFile);
    ASSERT_EQ (values.count (lv2test::parameterUri (crvd::ids::cutoff)), 1u);
    EXPECT_EQ (values.at (lv2test::parameterUri (crvd::ids::cutoff)), 500.0f);
}

// A NaN or an infinity sent by the host's automation leaves the parameter where it was: the host
// reads back the value it had, and the state it saves restores.
TEST_F (Lv2StateTest, ANonFiniteValueFromTheHostLeavesTheParameterWhereItWas)
{
    auto instance = instantiate (kSampleRate, kMaxBlockLength);
    ASSERT_NE (instance, nullptr);
    instance->process (kSilence, 64, lv2test::asPatchSets (kAwayFromDefaults));

    std::vector<lv2host::PropertyValue> hostile;
    for (const auto& s : kAwayFromDefaults)
        for (const float sent : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity() })
            hostile.push_back ({ lv2test::parameterUri (s.id), sent });
    instance->process (kSilence, 64, hostile);
    EXPECT_TRUE (instance->reported().empty());

    ASSERT_EQ (instance->saveState (file ("after.lv2"), "state.ttl"), "");
    auto restored = instantiate (kSampleRate, kMaxBlockLength);
    ASSERT_NE (restored, nullptr);
    const auto values = reportedAfterRestore (*restored, file ("after.lv2/state.ttl"));
    expectAwayFromDefaults (values);
}
} // namespace
