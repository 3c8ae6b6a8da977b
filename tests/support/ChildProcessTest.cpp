// The child-process wrapper every suite that starts a program relies on: what it reports when a
// program cannot start, where the program's output goes, and that stopping reaches what it left.

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using testsupport::ChildProcess;

class ChildProcessTest : public testing::Test
{
protected:
    // Each test gets a fresh folder of its own, so logs and process id files from different tests
    // cannot mix.
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place, so the template needs a writable string and
        // `folder` is taken from it after the call.
        std::string pattern = (fs::temp_directory_path() / "corvid-child-process-test-XXXXXX").string();
        ASSERT_NE (::mkdtemp (pattern.data()), nullptr);
        folder = pattern;
    }

    void TearDown() override
    {
        // The overload with an error code does not throw for a file that cannot be removed, so
        // failed cleaning up does not fail a test.
        std::error_code ignored;
        fs::remove_all (folder, ignored);
    }

    // Runs `script` under /bin/sh to its end (at most 10 s) and returns its wait status.
    int runShell (const std::string& script, ChildProcess::Options options = {})
    {
        // `options` is a copy, so a caller can reuse its own for the next run; `arguments` set by
        // the caller are replaced here.
        options.arguments = { "/bin/sh", "-c", script };
        ChildProcess child (options);
        EXPECT_TRUE (child.started());
        const auto status = child.waitForExit (std::chrono::seconds (10));
        EXPECT_TRUE (status.has_value()) << script << " still runs";
        // After a timeout the caller gets kStatusLost, which passes no check, and the child is
        // stopped as it goes out of scope.
        return status.value_or (testsupport::kStatusLost);
    }

    std::string log() const { return (folder / "out.log").string(); }

    fs::path folder;
};

TEST_F (ChildProcessTest, AProgramThatCannotBeExecutedHasNotStarted)
{
    ChildProcess::Options options;
    options.arguments = { (folder / "no-such-program").string() };
    ChildProcess child (options);
    EXPECT_FALSE (child.started());
    EXPECT_FALSE (child.isRunning());
    EXPECT_FALSE (child.waitForExit (std::chrono::milliseconds (0)).has_value());
}

TEST_F (ChildProcessTest, ExitStatusAndSignalAreTold)
{
    EXPECT_TRUE (testsupport::exitedCleanly (runShell ("exit 0")));
    // On Linux the raw wait status of `exit 3` is 3 << 8 = 768, so the expected text also proves
    // that the status is decoded.
    const auto failed = runShell ("exit 3");
    EXPECT_FALSE (testsupport::exitedCleanly (failed));
    EXPECT_EQ (testsupport::describeWaitStatus (failed), "exited with code 3");
    // `$$` is the shell's own process id: the direct child dies of the signal, rather than exiting
    // with a code such as 143.
    const auto killed = runShell ("kill -TERM $$");
    EXPECT_TRUE (WIFSIGNALED (killed) && WTERMSIG (killed) == SIGTERM) << testsupport::describeWaitStatus (killed);
}

TEST_F (ChildProcessTest, OutputAndErrorGoToTheLogAppendedOrAfresh)
{
    ChildProcess::Options options;
    options.logFile = log();
    runShell ("echo one; echo two >&2", options);
    runShell ("echo three", options);
    {
        // The file is read directly because the two children, and their logText(), went away
        // inside runShell.
        std::ifstream in (log());
        const std::string text ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
        EXPECT_EQ (text, "one\ntwo\nthree\n");
    }

    options.truncateLog = true;
    options.arguments = { "/bin/sh", "-c", "echo four" };
    // Started without runShell, since the child has to outlive its program for logText() to be
    // asked.
    ChildProcess child (options);
    ASSERT_TRUE (child.waitForExit (std::chrono::seconds (10)));
    EXPECT_EQ (child.logText(), "four\n");
}

TEST_F (ChildProcessTest, EnvironmentWorkingFolderAndInputAreTheGivenOnes)
{
    ChildProcess::Options options;
    options.logFile = log();
    options.environment = std::vector<std::string> { "ONLY=this" };
    options.workingDirectory = folder.string();
    options.arguments = { "/bin/sh", "-c", "echo \"$ONLY ${HOME:-unset} $(pwd)\"; cat" };
    ChildProcess child (options);
    ASSERT_TRUE (child.waitForExit (std::chrono::seconds (10)))
        << "the program waits for input: stdin is not /dev/null";
    EXPECT_EQ (child.logText(), "this unset " + fs::canonical (folder).string() + "\n");
}

TEST_F (ChildProcessTest, DescriptorThreeIsPassed)
{
    int pipeFds[2];
    ASSERT_EQ (::pipe (pipeFds), 0);
    ChildProcess::Options options;
    options.passAsFd3 = pipeFds[1];
    EXPECT_TRUE (testsupport::exitedCleanly (runShell ("echo 42 >&3", options)));
    ::close (pipeFds[1]);
    // With the write end closed, a program that wrote nothing gives end of file instead of
    // blocking the read. One byte stays zero to end the string.
    char text[8] = {};
    EXPECT_EQ (::read (pipeFds[0], text, sizeof (text) - 1), 3);
    ::close (pipeFds[0]);
    EXPECT_STREQ (text, "42\n");
}

TEST_F (ChildProcessTest, LimitsIgnoredSignalsAndUserAreTheProgramsFromItsStart)
{
    ChildProcess::Options options;
    options.logFile = log();
    options.limits = { { RLIMIT_FSIZE, 4096 } };
    options.ignoredSignals = { SIGHUP };
    // As root, as nobody, given the folder for the log; where root's user namespace maps no one
    // else (the arm64 suite under qemu), as root.
    const bool asRoot = ::geteuid() == 0 && ::chown (folder.c_str(), 65534, 65534) == 0;
    if (asRoot)
        options.user = std::pair<unsigned, unsigned> { 65534, 65534 };
    // Survives its own hang-up only if SIGHUP is ignored.
    options.arguments = { "/bin/sh", "-c",
                          "kill -HUP $$; grep 'Max file size' /proc/$$/limits | tr -s ' '; id -u; id -g" };
    ChildProcess child (options);
    ASSERT_TRUE (child.waitForExit (std::chrono::seconds (10)));
    EXPECT_TRUE (testsupport::exitedCleanly (*child.waitForExit (std::chrono::seconds (0)))) << child.describeExit();
    const auto ids = asRoot ? std::string ("65534\n65534\n")
                            : std::to_string (::geteuid()) + "\n" + std::to_string (::getegid()) + "\n";
    EXPECT_EQ (child.logText(), "Max file size 4096 4096 bytes \n" + ids);
}

TEST_F (ChildProcessTest, KillingTheProcessGroupEndsWhatTheProgramLeftRunning)
{
    // The program starts a sleeper in its own group, says its process id and exits.
    const auto pidFile = (folder / "sleeper.pid").string();
    ChildProcess::Options options;
    options.ownProcessGroup = true;
    options.logFile = log();
    options.arguments = { "/bin/sh", "-c", "sleep 60 & echo $! > '" + pidFile + "'" };
    ChildProcess child (options);
    ASSERT_TRUE (child.waitForExit (std::chrono::seconds (10)));
    // Stays 0 if the file cannot be read; the check below matters because kill() with 0 would
    // address the test's own group.
    pid_t sleeper = 0;
    std::ifstream (pidFile) >> sleeper;
    ASSERT_GT (sleeper, 0);
    // Signal 0 delivers nothing and just asks whether the process exists.
    ASSERT_EQ (::kill (sleeper, 0), 0) << "the sleeper is not running";

    child.killProcessGroup();
    bool gone = false;
    // At most 500 waits of 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && ! gone; ++i)
    {
        // The sleeper's parent has exited, so it is not ours to reap: it is gone once signal 0 fails
        // or it is a zombie waiting for init.
        std::ifstream stat ("/proc/" + std::to_string (sleeper) + "/stat");
        // The line begins like "123 (sleep) S"; the name has no spaces, so three extractions reach
        // the state.
        std::string pidText, name, state;
        gone = ! (stat >> pidText >> name >> state) || state == "Z";
        if (! gone)
            ::usleep (10000);
    }
    EXPECT_TRUE (gone) << "the sleeper " << sleeper << " still runs";
}
} // namespace
