// lv2info (Debian's lilv-utils), which prints what LV2 hosts list of a plug-in: its class, its
// maker and the maker's addresses, its presets.

#include "HostLv2Path.h"

#include "source/presets/FactoryPresets.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace
{
namespace fs = std::filesystem;

constexpr const char* kLv2info = "/usr/bin/lv2info";

// Runs the tool as a child process and searches its captured text, so the spacing inside the
// expected strings must match the printed columns exactly.
TEST (Lv2infoTest, ListsALowpassFilterByQuarryLaneSystemsWithNoFalseAddressAndItsPresets)
{
    ASSERT_EQ (access (kLv2info, X_OK), 0)
        << kLv2info << " is missing: install lilv-utils with tools/daw/install-deps.sh";
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string and folder
    // can be built only after the call.
    std::string pattern = (fs::temp_directory_path() / "corvid-lv2info-test-XXXXXX").string();
    ASSERT_NE (mkdtemp (pattern.data()), nullptr);
    const fs::path folder (pattern);
    std::string problem;
    const auto lv2Path = daw::hostLv2Path (folder / "lv2", problem);
    ASSERT_FALSE (lv2Path.empty()) << problem;

    testsupport::ChildProcess::Options options;
    options.arguments = { kLv2info, "urn:quarrylane:corvid" };
    options.environment = testsupport::baseEnvironment();
    options.environment->push_back ("LV2_PATH=" + lv2Path);
    options.logFile = (folder / "lv2info.txt").string();
    testsupport::ChildProcess lv2info (options);
    const auto status = lv2info.waitForExit (std::chrono::seconds (30));
    // The log file lies inside folder, so its text is taken before the folder goes. Removal comes
    // before the assertions below because a failing ASSERT returns from the test and would leave
    // the folder behind.
    const auto printed = lv2info.logText();
    std::error_code ignored;
    fs::remove_all (folder, ignored);
    // An empty status also fails, and is tested before it is dereferenced.
    ASSERT_TRUE (status && testsupport::exitedCleanly (*status)) << lv2info.describeExit() << "\n" << printed;

    EXPECT_NE (printed.find ("Class:             Filter Plugin"), std::string::npos) << printed;
    EXPECT_NE (printed.find ("Author:            Quarry Lane Systems"), std::string::npos) << printed;
    EXPECT_EQ (printed.find ("Author Email"), std::string::npos) << printed;
    EXPECT_EQ (printed.find ("Author Homepage"), std::string::npos) << printed;
    // Every factory preset, one a line under "Presets:", in lilv's order.
    const auto presets = printed.find ("Presets: \n");
    // Each name search starts at this offset, so text above the heading cannot count as a listed
    // preset. The newline after the name keeps a longer name with the same beginning from
    // matching.
    ASSERT_NE (presets, std::string::npos) << printed;
    for (const auto& preset : crvd::presets::factoryPresets())
        EXPECT_NE (printed.find (std::string ("\t         ") + preset.name + "\n", presets), std::string::npos)
            << preset.name << " in\n"
            << printed;
}
} // namespace
