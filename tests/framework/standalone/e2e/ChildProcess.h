#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e
{
// A program the test started, with exactly the environment the test gave it and its output in a
// log file. It dies with the test process and is stopped (TERM, then KILL) when this goes away.
class ChildProcess
{
public:
    struct Options
    {
        std::vector<std::string> arguments; // arguments[0] is the program's path
        std::vector<std::string> environment;
        std::string logFile;
        int passAsFd3 = -1; // a descriptor the program finds as fd 3 (Xvfb's -displayfd)
    };

    explicit ChildProcess (const Options& options);
    ~ChildProcess();

    ChildProcess (const ChildProcess&) = delete;
    ChildProcess& operator= (const ChildProcess&) = delete;

    bool started() const { return pid > 0; }
    bool isRunning();
    void sendSignal (int signal);

    // The wait status once the program has ended, or nothing if it still runs after `timeout`.
    std::optional<int> waitForExit (std::chrono::milliseconds timeout);

    // TERM, a grace period, then KILL; returns the wait status.
    std::optional<int> stop (std::chrono::milliseconds grace = std::chrono::milliseconds (3000));

    std::string describeExit() const;
    std::string logTail (size_t maxBytes = 2000) const;
    const std::string& program() const { return programPath; }

private:
    pid_t pid = -1;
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
} // namespace e2e
