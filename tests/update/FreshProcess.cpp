/*
 * The first calling test in a process runs in place; later ones are rerun by starting the same
 * executable filtered to that one test, with the child's exit code and output checked as
 * expectations of the caller.
 */
#include "FreshProcess.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace testsupport
{
namespace
{
constexpr int kChildTimeoutMs = 120000;
int scenariosStartedHere = 0;
} // namespace

bool runHereOrInFreshProcess()
{
    // The child's own counter starts at zero, so it takes this branch instead of spawning again.
    if (scenariosStartedHere++ == 0)
        return true;

    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const juce::String name = juce::String (test->test_suite_name()) + "." + test->name();
    const auto executable = juce::File::getSpecialLocation (juce::File::currentExecutableFile);

    juce::ChildProcess child;
    if (! child.start (juce::StringArray { executable.getFullPathName(), "--gtest_filter=" + name }))
    {
        ADD_FAILURE() << "could not start " << executable.getFullPathName() << " for " << name;
        return false;
    }
    if (! child.waitForProcessToFinish (kChildTimeoutMs))
    {
        child.kill();
        ADD_FAILURE() << name << " did not finish in its own process within " << kChildTimeoutMs << " ms";
        return false;
    }

    const auto output = child.readAllProcessOutput();
    EXPECT_EQ (child.getExitCode(), 0u) << output;
    // A filter that matches no test also exits with 0, so the exit code alone is not enough.
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test.")) << "the child ran no test:\n" << output;
    return false;
}
} // namespace testsupport
