/*
 * Connects the LV2 tests to the built bundle: the fixture opens a host on the folder around it,
 * finds the plug-in by URI and creates instances, while the free functions convert settings to
 * port values and compare what comes back. Parameter values are read through a saved state file
 * rather than from the ports. SetUp must succeed before the other fixture methods are used, since
 * they dereference the host it creates.
 */
#include "CorvidBundle.h"

#include "StateString.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace lv2test
{
// The bundle path must not end in a slash: parent_path would then give the bundle itself instead
// of the folder around it.
std::filesystem::path buildLv2Path() { return std::filesystem::path (CORVID_LV2_BUNDLE).parent_path(); }

float hostValueOf (const Setting& setting)
{
    // As a view, the ID is compared by its characters, not by address. A resonance of 0.123
    // becomes 12.3, while a cutoff of 1234.5 passes unchanged.
    const std::string_view id (setting.id);
    return id == crvd::ids::resonance || id == crvd::ids::envelopeAmount ? setting.value * 100.0f : setting.value;
}

std::vector<lv2host::PortValue> asPortValues (const std::vector<Setting>& settings)
{
    std::vector<lv2host::PortValue> changes;
    for (const auto& s : settings)
        changes.push_back ({ s.id, hostValueOf (s) });
    return changes;
}

std::map<std::string, float> processorValues (lv2host::Lv2Instance& instance, const std::string& folder)
{
    // saveState returns an error text, so an empty one means success. The empty map returned on
    // failure cannot pass for kDefaults, as haveValues compares the sizes first.
    if (! instance.saveState (folder, "state.ttl").empty())
        return {};
    const auto block = decodedFromTheWrapperString (stateStringIn (folder + "/state.ttl"));
    return block.has_value() ? parameterValuesIn (*block) : std::map<std::string, float> {};
}

void Lv2BundleTest::SetUp()
{
    const std::filesystem::path bundle (CORVID_LV2_BUNDLE);
    ASSERT_TRUE (std::filesystem::is_regular_file (bundle / "manifest.ttl"))
        << bundle << " holds no manifest: build the Corvid_LV2 target";

    host = std::make_unique<lv2host::Lv2Host> (buildLv2Path().string());

    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string
    // ending in them.
    std::string pattern = (std::filesystem::temp_directory_path() / "corvid-lv2-test-XXXXXX").string();
    ASSERT_NE (mkdtemp (pattern.data()), nullptr) << "cannot make a temporary folder";
    folder = pattern;
}

void Lv2BundleTest::TearDown()
{
    // TearDown also runs after a failed assertion in SetUp, and the folder is still empty then.
    // With the error code, a failed removal does not throw.
    if (! folder.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all (folder, ignored);
    }
}

const LilvPlugin* Lv2BundleTest::corvid() const
{
    const auto* plugin = host->findPlugin (kPluginUri);
    if (plugin == nullptr)
    {
        std::string found;
        for (const auto& uri : host->pluginUris())
            found += " <" + uri + ">";
        // ADD_FAILURE does not leave the method, so the null pointer still reaches the caller,
        // which has to check it.
        ADD_FAILURE() << "no plug-in <" << kPluginUri << "> in " << buildLv2Path()
                      << (found.empty() ? " (no plug-ins at all)" : "; found" + found);
    }
    return plugin;
}

std::unique_ptr<lv2host::Lv2Instance> Lv2BundleTest::instantiate (double sampleRate, int maxBlockLength)
{
    const auto* plugin = corvid();
    if (plugin == nullptr)
        return nullptr;
    auto created = lv2host::Lv2Instance::create (*host, *plugin, sampleRate, maxBlockLength);
    if (created.instance == nullptr)
        ADD_FAILURE() << created.error;
    // Null after a failed creation. The move is needed because a member of a local object is not
    // moved implicitly on return.
    return std::move (created.instance);
}

testing::AssertionResult haveValues (const std::map<std::string, float>& values, const std::vector<Setting>& settings)
{
    if (values.size() != settings.size())
        return testing::AssertionFailure() << values.size() << " values instead of " << settings.size();
    for (const auto& s : settings)
    {
        const auto it = values.find (s.id);
        if (it == values.end())
            return testing::AssertionFailure() << "no value for " << s.id;
        // The tolerance is 1e-5 for values up to 1 and grows with larger ones: 1234.5 allows about
        // 0.0123. The negated comparison makes a NaN fail.
        if (! (std::abs (it->second - s.value) <= 1e-5f * std::max (1.0f, std::abs (s.value))))
            return testing::AssertionFailure() << s.id << " is " << it->second << " instead of " << s.value;
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult closeSamples (const lv2host::Signal& actual, const lv2host::Signal& expected, float tolerance)
{
    if (actual.size() != expected.size())
        return testing::AssertionFailure() << actual.size() << " channels instead of " << expected.size();
    for (std::size_t c = 0; c < actual.size(); ++c)
    {
        if (actual[c].size() != expected[c].size())
            return testing::AssertionFailure()
                   << "channel " << c << " has " << actual[c].size() << " samples instead of " << expected[c].size();
        // With a tolerance of zero the samples must compare equal. A NaN on either side fails, as
        // no comparison with it holds.
        for (std::size_t k = 0; k < actual[c].size(); ++k)
            if (! (std::abs (actual[c][k] - expected[c][k]) <= tolerance))
                return testing::AssertionFailure() << "channel " << c << " sample " << k << ": " << actual[c][k]
                                                   << " instead of " << expected[c][k];
    }
    return testing::AssertionSuccess();
}
} // namespace lv2test
