// jalv, the LV2 reference host, opening its generic UI for Corvid: the UI asks the plug-in for its
// values with patch:Get and shows what comes back. jalv runs on a JACK dummy server and an X
// server of the test's own; its -d option prints every message from the plug-in to the UI.

#include "framework/standalone/e2e/JackServer.h"
#include "framework/standalone/e2e/VirtualDesktop.h"
#include "support/ChildProcess.h"

#include "source/processor/ParameterIds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <thread>

namespace
{
namespace fs = std::filesystem;

constexpr const char* kPluginUri = "urn:quarrylane:corvid";
constexpr auto kTimeLimit = std::chrono::seconds (30);

// The patch:Set messages jalv printed as coming from the plug-in: parameter ID to value.
std::map<std::string, float> valuesSentToTheUi (const std::string& log)
{
    static const std::regex message (
        R"re(## Plugin => UI \(\d+ bytes\) ##\s*\[\]\s*a patch:Set ;\s*patch:property <urn:quarrylane:corvid:(\w+)> ;\s*patch:value "([^"]+)"\^\^xsd:float)re");
    std::map<std::string, float> values;
    for (auto it = std::sregex_iterator (log.begin(), log.end(), message); it != std::sregex_iterator(); ++it)
        values[(*it)[1]] = std::stof ((*it)[2]);
    return values;
}

class JalvGenericUiTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "corvid-jalv-test-XXXXXX").string();
        ASSERT_NE (mkdtemp (pattern.data()), nullptr);
        folder = pattern;
        ASSERT_EQ (access (kJalv, X_OK), 0) << kJalv << " is missing: install jalv with tools/daw/install-deps.sh";
        std::string failure;
        display = e2e::VirtualDesktop::start (folder.string(), failure);
        ASSERT_NE (display, nullptr) << failure;
        jack = e2e::JackServer::start (folder.string(), failure);
        ASSERT_NE (jack, nullptr) << failure;
    }

    void TearDown() override
    {
        jalv.reset();
        jack.reset();
        display.reset();
        std::error_code ignored;
        if (! folder.empty())
            fs::remove_all (folder, ignored);
    }

    // Opens jalv's generic UI with these -c settings and returns what the plug-in told the UI,
    // once every parameter has been heard of (or the time is up).
    std::map<std::string, float> openGenericUi (const std::vector<std::string>& settings, std::size_t expectedCount)
    {
        testsupport::ChildProcess::Options options;
        // Line-buffered, so that its messages reach the log while it runs.
        options.arguments = { "/usr/bin/stdbuf", "-oL", kJalv, "-d", "-g" };
        for (const auto& setting : settings)
        {
            options.arguments.push_back ("-c");
            options.arguments.push_back (setting);
        }
        options.arguments.push_back (kPluginUri);
        options.environment = testsupport::baseEnvironment();
        options.environment->push_back ("DISPLAY=" + display->displayName());
        options.environment->push_back ("JACK_DEFAULT_SERVER=" + jack->serverName());
        options.environment->push_back ("LV2_PATH=" + fs::path (CORVID_LV2_BUNDLE).parent_path().string());
        options.environment->push_back ("HOME=" + folder.string());
        options.environment->push_back ("XDG_CONFIG_HOME=" + (folder / "config").string());
        options.logFile = (folder / "jalv.log").string();
        jalv = std::make_unique<testsupport::ChildProcess> (options);
        EXPECT_TRUE (jalv->started()) << "cannot start " << kJalv;

        std::map<std::string, float> values;
        const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
        while (std::chrono::steady_clock::now() < deadline && jalv->isRunning())
        {
            values = valuesSentToTheUi (jalv->logText());
            if (values.size() >= expectedCount)
                break;
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
        }
        EXPECT_TRUE (jalv->isRunning()) << "jalv ended: " << jalv->describeExit() << "\n" << jalv->logTail();
        EXPECT_GE (values.size(), expectedCount) << "jalv printed:\n" << jalv->logTail (4000);
        jalv->stop();
        return values;
    }

    static constexpr const char* kJalv = "/usr/bin/jalv.gtk3";
    fs::path folder;
    std::unique_ptr<e2e::VirtualDesktop> display;
    std::unique_ptr<e2e::JackServer> jack;
    std::unique_ptr<testsupport::ChildProcess> jalv;
};

TEST_F (JalvGenericUiTest, ShowsEveryParameterAtItsCurrentValue)
{
    // jalv sets these before the UI opens; the UI then learns every value from the plug-in alone.
    const auto values = openGenericUi ({ "quarrylane_corvid_cutoff=1234.5", "quarrylane_corvid_noise=0" }, 10);
    const std::map<std::string, float> expected {
        { crvd::ids::cutoff, 1234.5f },    { crvd::ids::resonance, 0.032f }, { crvd::ids::envelopeAmount, 1.0f },
        { crvd::ids::threshold, -35.0f },  { crvd::ids::outputLevel, 0.0f }, { crvd::ids::bypass, 0.0f },
        { crvd::ids::bit12, 1.0f },        { crvd::ids::monoSum, 0.0f },     { crvd::ids::saturation, 1.0f },
        { crvd::ids::noise, 0.0f },
    };
    EXPECT_EQ (values, expected);
}
} // namespace
