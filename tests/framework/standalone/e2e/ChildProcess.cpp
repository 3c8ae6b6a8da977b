/*
 * Starts a program by fork and exec, watches it by polling waitpid, and ends it by signal. The
 * wait status can be collected from the system just once, so waitForExit stores it in exitStatus,
 * and the other methods go through that or read the stored value. An exec that fails is not
 * reported by the constructor; it shows up later as exit code 127.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace e2e
{
namespace
{
// The pointers lead into the given strings, so the vector must outlive them unchanged. The closing
// null marks the end of the list for execve.
std::vector<char*> pointersTo (std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (auto& s : strings)
        pointers.push_back (s.data());
    pointers.push_back (nullptr);
    return pointers;
}
} // namespace

ChildProcess::ChildProcess (const Options& options) : logPath (options.logFile)
{
    if (options.arguments.empty())
        return;

    programPath = options.arguments.front();
    auto arguments = options.arguments;
    auto environment = options.environment;
    auto argv = pointersTo (arguments);
    auto envp = pointersTo (environment);
    const auto parent = ::getpid();

    // Everything the child needs is prepared before fork: after it, only async-signal-safe calls.
    pid = ::fork();
    if (pid == 0)
    {
        ::prctl (PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal will come; a changed parent
        // pid reveals that.
        if (::getppid() != parent)
            ::_exit (127);

        // The descriptor itself closes on exec, while the dup2 copies do not inherit that flag and
        // stay open.
        const int log = ::open (logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (log >= 0)
        {
            ::dup2 (log, STDOUT_FILENO);
            ::dup2 (log, STDERR_FILENO);
        }
        const int devNull = ::open ("/dev/null", O_RDONLY | O_CLOEXEC);
        if (devNull >= 0)
            ::dup2 (devNull, STDIN_FILENO);
        // dup2 onto the same number does nothing and would leave a close-on-exec flag set, so the
        // flag is cleared by hand.
        if (options.passAsFd3 == 3)
            ::fcntl (3, F_SETFD, 0);
        else if (options.passAsFd3 >= 0)
            ::dup2 (options.passAsFd3, 3);

        ::execve (argv[0], argv.data(), envp.data());
        ::_exit (127);
    }
}

ChildProcess::~ChildProcess() { stop(); }

bool ChildProcess::isRunning() { return started() && ! waitForExit (std::chrono::milliseconds (0)).has_value(); }

void ChildProcess::sendSignal (int signal)
{
    // Once the child has been reaped its pid may belong to another process, hence the check before
    // the signal.
    if (isRunning())
        ::kill (pid, signal);
}

std::optional<int> ChildProcess::waitForExit (std::chrono::milliseconds timeout)
{
    if (exitStatus || ! started())
        return exitStatus;

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        int status = 0;
        const auto result = ::waitpid (pid, &status, WNOHANG);
        // WNOHANG returns 0 while the child runs. ECHILD means that the status was collected
        // elsewhere and cannot be had any more.
        if (result == pid || (result < 0 && errno == ECHILD))
        {
            exitStatus = result == pid ? status : kStatusLost;
            return exitStatus;
        }
        // Tested after waitpid, so a timeout of 0 still looks once; isRunning relies on that.
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
}

std::optional<int> ChildProcess::stop (std::chrono::milliseconds grace)
{
    if (! started() || exitStatus)
        return exitStatus;

    ::kill (pid, SIGTERM);
    if (auto status = waitForExit (grace))
        return status;

    ::kill (pid, SIGKILL);
    return waitForExit (std::chrono::milliseconds (5000));
}

std::string ChildProcess::describeExit() const
{
    // Reads the stored status without polling, so it is as recent as the last isRunning,
    // waitForExit or stop.
    return exitStatus ? describeWaitStatus (*exitStatus) : std::string ("still running");
}

std::string ChildProcess::logTail (size_t maxBytes) const
{
    std::ifstream in (logPath, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    auto text = buffer.str();
    if (text.size() > maxBytes)
        text = "..." + text.substr (text.size() - maxBytes);
    return programPath + " log (" + logPath + "):\n" + text;
}

std::string describeWaitStatus (int status)
{
    if (status == kStatusLost)
        return "ended, status unknown";
    // On Linux a status of 256 is exit code 1, and 9 is death by SIGKILL.
    if (WIFEXITED (status))
        return "exited with code " + std::to_string (WEXITSTATUS (status));
    if (WIFSIGNALED (status))
        return std::string ("killed by signal ") + ::strsignal (WTERMSIG (status));
    return "ended with wait status " + std::to_string (status);
}

bool exitedCleanly (int status) { return status != kStatusLost && WIFEXITED (status) && WEXITSTATUS (status) == 0; }

std::vector<std::string> baseEnvironment()
{
    std::vector<std::string> environment;
    // The sanitizer settings too, so that an instrumented program reports as its test runner does.
    for (const char* name : { "PATH", "LANG", "LC_ALL", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS" })
        if (const char* value = std::getenv (name))
            environment.push_back (std::string (name) + "=" + value);
    // Without any PATH the program would not find its own helpers in the usual places.
    if (std::getenv ("PATH") == nullptr)
        environment.push_back ("PATH=/usr/bin:/bin");
    return environment;
}
} // namespace e2e
