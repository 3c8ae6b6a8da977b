// The sandbox's handling of a tool that crashes or hangs: Ardour 7.3 now and then crashes in its
// own code (twice in a row on a fresh machine), and has been seen to hang on a loaded machine;
// such a run is tried again, three tries in all, and a crash on every try is reported as Ardour's,
// with the signal and each try's output.

#include "ArdourSandbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>

namespace
{
// A stand-in for an Ardour tool: ends itself with SIGSEGV while the marker file `crashes` counts
// down, then exits normally.
std::string writeCrashingTool (const daw::ArdourSandbox& sandbox, int crashes)
{
    const auto counter = sandbox.path ("crashes-left").string();
    std::ofstream (counter) << crashes << "\n";
    const auto tool = sandbox.path ("crashing-tool.sh").string();
    std::ofstream (tool) << "#!/bin/sh\n"
                            "left=$(cat '"
                         << counter
                         << "')\n"
                            "if [ \"$left\" -gt 0 ]; then echo $((left - 1)) > '"
                         << counter
                         << "'; echo crashing; kill -SEGV $$; fi\n"
                            "echo fine\n";
    std::filesystem::permissions (tool, std::filesystem::perms::owner_all);
    return tool;
}

TEST (ArdourSandboxTest, AToolThatCrashesIsTriedAgainUpToThreeTimesAndSucceeds)
{
    for (const int crashes : { 1, 2 })
    {
        SCOPED_TRACE (crashes);
        daw::ArdourSandbox sandbox;
        const auto run = sandbox.run (writeCrashingTool (sandbox, crashes), {});
        EXPECT_TRUE (run.succeeded()) << run.describe ("tool");
        EXPECT_EQ (run.crashesRetried, crashes);
        EXPECT_NE (run.log.find ("try 1, ended by signal " + std::to_string (SIGSEGV) + ":\ncrashing"),
                   std::string::npos)
            << "the crashed try's output is kept: " << run.log;
    }
}

TEST (ArdourSandboxTest, AToolThatCrashesOnEveryTryIsReportedAsAnArdourCrashWithEachTrysOutput)
{
    daw::ArdourSandbox sandbox;
    const auto run = sandbox.run (writeCrashingTool (sandbox, 3), {});
    EXPECT_FALSE (run.succeeded());
    EXPECT_EQ (run.signal, SIGSEGV);
    const auto report = run.describe ("tool");
    EXPECT_NE (report.find ("Ardour itself crashed"), std::string::npos) << report;
    EXPECT_NE (report.find ("on all 3 tries"), std::string::npos) << report;
    for (const char* tried : { "try 1, ", "try 2, ", "try 3, " })
        EXPECT_NE (report.find (tried), std::string::npos) << report;
}

// Hangs (sleeps far past the run limit) on its first run, then exits normally.
std::string writeToolThatHangsOnce (const daw::ArdourSandbox& sandbox)
{
    const auto marker = sandbox.path ("hung-once").string();
    const auto tool = sandbox.path ("hanging-tool.sh").string();
    std::ofstream (tool) << "#!/bin/sh\n"
                            "if [ ! -e '"
                         << marker << "' ]; then touch '" << marker
                         << "'; echo hanging; exec sleep 1000; fi\n"
                            "echo fine\n";
    std::filesystem::permissions (tool, std::filesystem::perms::owner_all);
    return tool;
}

TEST (ArdourSandboxTest, AToolThatHangsOnceIsStoppedAndTriedAgain)
{
    daw::ArdourSandbox sandbox;
    sandbox.setRunTimeLimit (std::chrono::milliseconds (500));
    const auto run = sandbox.run (writeToolThatHangsOnce (sandbox), {});
    EXPECT_TRUE (run.succeeded()) << run.describe ("tool");
    EXPECT_EQ (run.crashesRetried, 1);
    EXPECT_NE (run.log.find ("hanging"), std::string::npos) << "the first try's output is kept: " << run.log;
}

TEST (ArdourSandboxTest, AToolThatAlwaysHangsIsReportedAsNotFinishing)
{
    daw::ArdourSandbox sandbox;
    sandbox.setRunTimeLimit (std::chrono::milliseconds (300));
    const auto run = sandbox.run ("/bin/sleep", { "1000" });
    EXPECT_FALSE (run.succeeded());
    EXPECT_TRUE (run.timedOut);
    EXPECT_NE (run.describe ("tool").find ("did not finish within its time"), std::string::npos)
        << run.describe ("tool");
}

TEST (ArdourSandboxTest, AToolThatFailsIsNotTriedAgain)
{
    daw::ArdourSandbox sandbox;
    const auto run = sandbox.run ("/bin/false", {});
    EXPECT_FALSE (run.succeeded());
    EXPECT_EQ (run.exitStatus, 1);
    EXPECT_EQ (run.crashesRetried, 0);
}
} // namespace
