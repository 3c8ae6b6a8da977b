#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace testsupport
{
// A program the test started, its standard input on /dev/null (or where the test said) and its
// output where the test said.
// It dies with the test process and is stopped (TERM, then KILL) when this goes away. No JUCE, no
// GoogleTest: the host tests that link neither use it too.
class ChildProcess
{
public:
    struct Options
    {
        std::vector<std::string> arguments; // arguments[0] is the program's path
        // Exactly these variables; nothing: the test's own.
        std::optional<std::vector<std::string>> environment;
        std::string workingDirectory; // empty: the test's own
        // Standard output and error together, appended (or, with truncateLog, started afresh).
        std::string logFile;
        bool truncateLog = false;
        // Descriptors the program gets as its standard output and error instead of the log (pipes,
        // a terminal); -1 keeps the log, or with no log the test's own.
        int standardOutput = -1;
        int standardError = -1;
        int standardInput = -1; // a pipe's reading end, for a program driven by commands; -1: /dev/null
        int passAsFd3 = -1;     // a descriptor the program finds as fd 3 (Xvfb's -displayfd)
        // A process group of its own, so that signals reach whatever the program starts too.
        bool ownProcessGroup = false;

        // What the program starts with, set between fork and exec: resource limits (soft and hard,
        // such as RLIMIT_FSIZE), signals ignored (as under nohup), and the user and group it runs
        // as (for a test run as root; no supplementary groups).
        struct Limit
        {
            int resource;
            unsigned long long value;
        };
        std::vector<Limit> limits;
        std::vector<int> ignoredSignals;
        std::optional<std::pair<unsigned, unsigned>> user; // uid, gid
    };

    explicit ChildProcess (const Options& options);
    ~ChildProcess();

    ChildProcess (const ChildProcess&) = delete;
    ChildProcess& operator= (const ChildProcess&) = delete;

    bool started() const { return pid > 0; }
    pid_t processId() const { return pid; }
    bool isRunning();
    void sendSignal (int signal);

    // The wait status once the program has ended, or nothing if it still runs after `timeout`.
    std::optional<int> waitForExit (std::chrono::milliseconds timeout);

    // TERM (to the group when it has one), a grace period, then KILL; returns the wait status.
    std::optional<int> stop (std::chrono::milliseconds grace = std::chrono::milliseconds (3000));

    // Kills whatever the program left running in its process group, after it ended too.
    void killProcessGroup();

    std::string describeExit() const;
    std::string logTail (size_t maxBytes = 2000) const;
    // The whole log as it stands.
    std::string logText() const;
    const std::string& program() const { return programPath; }

private:
    void signalProcess (int signal);

    pid_t pid = -1;
    bool hasGroup = false;
    std::optional<int> exitStatus;
    std::string programPath;
    std::string logPath;
};

// A wait status that passes no check: the child was reaped elsewhere.
inline constexpr int kStatusLost = -1;
std::string describeWaitStatus (int status);
bool exitedCleanly (int status);

// The environment variables a launched program keeps from the test's own (PATH, locale).
std::vector<std::string> baseEnvironment();
} // namespace testsupport
