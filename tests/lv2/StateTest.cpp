// The processor's state through a host's LV2 state save and reload: lilv asks the plug-in for
// its state, writes it as a state file as hosts do with their projects, and a new instance is
// restored from that file.

#include "CorvidBundle.h"
#include "StateString.h"

#include "source/processor/parameters/ParameterIds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace
{
using lv2test::kAwayFromDefaults;
using lv2test::Setting;

constexpr double kSampleRate = 44100.0;
constexpr int kMaxBlockLength = 256;

const lv2host::Signal kSilence (2, std::vector<float> (64, 0.0f));

class Lv2StateTest : public lv2test::Lv2BundleTest
{
protected:
    // Saves the state of an instance whose ports the host set to `settings`, and returns the file.
    std::string saveStateWith (const std::vector<Setting>& settings)
    {
        auto original = instantiate (kSampleRate, kMaxBlockLength);
        if (original == nullptr)
            return {};
        original->process (kSilence, 64, lv2test::asPortValues (settings));
        const auto error = original->saveState (file ("saved.lv2"), "state.ttl");
        EXPECT_EQ (error, "");
        return error.empty() ? file ("saved.lv2/state.ttl") : std::string();
    }

    // The values an instance has once restored from `stateFile` and run for a block.
    std::map<std::string, float> valuesAfterRestore (lv2host::Lv2Instance& instance, const std::string& stateFile)
    {
        EXPECT_EQ (instance.restoreState (stateFile), "");
        instance.process (kSilence, 64);
        return lv2test::processorValues (instance, file ("restored.lv2"));
    }
};

TEST_F (Lv2StateTest, SaveAndReloadBringsEveryParameterBack)
{
    const auto stateFile = saveStateWith (kAwayFromDefaults);
    ASSERT_TRUE (std::filesystem::is_regular_file (stateFile)) << stateFile;

    auto restored = instantiate (kSampleRate, kMaxBlockLength);
    ASSERT_NE (restored, nullptr);
    EXPECT_TRUE (lv2test::haveValues (valuesAfterRestore (*restored, stateFile), kAwayFromDefaults));

    // The file holds the host's port values too, so the host shows what it restored.
    for (const auto& expected : kAwayFromDefaults)
        EXPECT_EQ (restored->controlInput (expected.id), lv2test::hostValueOf (expected)) << expected.id;
}

// A project saved before the parameters were control ports holds the processor's state and no
// port values: it reopens with the values it was saved with.
TEST_F (Lv2StateTest, AStateSavedBeforeTheParametersWerePortsRestoresItsValues)
{
    const std::filesystem::path saved (CORVID_STATE_BEFORE_PORTS);
    ASSERT_TRUE (std::filesystem::is_regular_file (saved)) << saved;
    std::filesystem::create_directories (file ("before"));
    std::filesystem::copy_file (saved, file ("before/state.ttl"));
    std::filesystem::copy_file (saved.parent_path() / "manifest.ttl", file ("before/manifest.ttl"));

    auto restored = instantiate (kSampleRate, kMaxBlockLength);
    ASSERT_NE (restored, nullptr);
    auto expected = kAwayFromDefaults;
    for (auto& s : expected)
        if (std::string (s.id) == crvd::ids::bypass)
            s.value = 0.0f; // saved with the effect on, so that the project was heard
    EXPECT_TRUE (lv2test::haveValues (valuesAfterRestore (*restored, file ("before/state.ttl")), expected));
}

// A project's state string that does not decode, or decodes to a block the processor refuses,
// once aborted the host (a count of -5 made the decoder allocate without bound) or crashed it.
// Now the restore fails, says so, and the instance keeps its values; the real state string still
// restores.
TEST_F (Lv2StateTest, AStateStringThatDoesNotDecodeIsAFailedRestore)
{
    const auto stateFile = saveStateWith (kAwayFromDefaults);
    const auto saved = lv2test::stateStringIn (stateFile);
    ASSERT_FALSE (saved.empty()) << stateFile;
    const auto property = std::string (lv2test::kPluginUri) + ":StateString";
    using lv2test::encodedAsTheWrapperStoresIt;
    using lv2test::stateBlock;

    const std::pair<const char*, std::string> cases[] = {
        { "a negative count", "-5.AAAA" },
        { "a count its characters cannot fill", "2147483647.AAAA" },
        { "a count past 64 bits", "99999999999999999999." + saved.substr (saved.find ('.') + 1) },
        { "no count at all", "AAAA" },
        { "an entity expanding into itself",
          encodedAsTheWrapperStoresIt (stateBlock (
              R"(<!DOCTYPE Corvid [<!ENTITY a "&.a;">]><Corvid><PARAM id="cutoff" value="&a;"/></Corvid>)")) },
        { "a value of NaN",
          encodedAsTheWrapperStoresIt (stateBlock (R"(<Corvid><PARAM id="cutoff" value="nan"/></Corvid>)")) },
    };
    int run = 0;
    for (const auto& [name, text] : cases)
    {
        SCOPED_TRACE (name);
        auto instance = instantiate (kSampleRate, kMaxBlockLength);
        ASSERT_NE (instance, nullptr);
        EXPECT_EQ (instance->restoreStringProperty (property, saved), LV2_STATE_SUCCESS);
        instance->process (kSilence, 64);

        EXPECT_EQ (instance->restoreStringProperty (property, text), LV2_STATE_ERR_UNKNOWN);
        instance->process (kSilence, 64);
        EXPECT_TRUE (lv2test::haveValues (lv2test::processorValues (*instance, file ("case-" + std::to_string (++run))),
                                          kAwayFromDefaults));
    }
}

// The same through lilv, as a host reopening the project does: the plug-in refuses the state and
// the host goes on; its port values, saved beside the state, still bring the parameters back.
TEST_F (Lv2StateTest, AProjectWhoseStateDoesNotDecodeReopensWithItsPortValues)
{
    const auto stateFile = saveStateWith (kAwayFromDefaults);
    std::string text;
    {
        std::ifstream in (stateFile);
        text.assign ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    }
    const auto saved = lv2test::stateStringIn (stateFile);
    ASSERT_FALSE (saved.empty());
    text.replace (text.find (saved), saved.size(), "-5.AAAA");
    std::ofstream (stateFile, std::ios::trunc) << text;

    auto restored = instantiate (kSampleRate, kMaxBlockLength);
    ASSERT_NE (restored, nullptr);
    EXPECT_TRUE (lv2test::haveValues (valuesAfterRestore (*restored, stateFile), kAwayFromDefaults));
}
} // namespace
