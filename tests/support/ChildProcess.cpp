/*
 * Starts a program with fork and exec, watches it by polling and stops it with signals. The
 * constructor returns only once exec has succeeded or the child has failed, so started() is
 * already settled for the caller. After that, waitForExit is the one place that reaps the child;
 * it stores the status in exitStatus, on which isRunning, stop and describeExit rely. A pid of -1
 * means that nothing was started.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testsupport
{
namespace
{
// The result points into the strings' own buffers, so `strings` must outlive it unchanged. The
// closing null is how execve finds the end of the list.
std::vector<char*> pointersTo (std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (auto& s : strings)
        pointers.push_back (s.data());
    pointers.push_back (nullptr);
    return pointers;
}

// In the child: `fd` becomes `target`, open across exec.
void becomeDescriptor (int fd, int target)
{
    // dup2 onto the same number does nothing and would leave close-on-exec set, so the flag is
    // cleared by hand. A copy on another number starts without it. A negative `fd` leaves the
    // target as inherited.
    if (fd == target)
        ::fcntl (target, F_SETFD, 0);
    else if (fd >= 0)
        ::dup2 (fd, target);
}
} // namespace

ChildProcess::ChildProcess (const Options& options) : hasGroup (options.ownProcessGroup), logPath (options.logFile)
{
    if (options.arguments.empty())
        return;

    programPath = options.arguments.front();
    auto arguments = options.arguments;
    auto environment = options.environment.value_or (std::vector<std::string> {});
    auto argv = pointersTo (arguments);
    auto envp = pointersTo (environment);
    // No value inherits the test's environment, whereas an empty list gives the program no
    // variables at all.
    char** childEnvironment = options.environment ? envp.data() : environ;
    const int logFlags = O_WRONLY | O_CREAT | O_CLOEXEC | (options.truncateLog ? O_TRUNC : O_APPEND);
    const auto parent = ::getpid();
    // The child reports a failed exec through this pipe; a successful one closes it unwritten.
    int execFailure[2] = { -1, -1 };
    if (::pipe2 (execFailure, O_CLOEXEC) != 0)
        return;
    // Above the descriptors the child rearranges, so that they cannot replace it.
    for (auto& fd : execFailure)
    {
        const int high = ::fcntl (fd, F_DUPFD_CLOEXEC, 10);
        ::close (fd);
        fd = high;
    }

    // Everything the child needs is prepared before fork: after it, only async-signal-safe calls.
    pid = ::fork();
    if (pid == 0)
    {
        const auto failed = [&execFailure]
        {
            // Saved first, since write can change errno. Ending with _exit skips exit handlers and
            // stdio buffers copied from the parent.
            const int error = errno;
            [[maybe_unused]] const auto written = ::write (execFailure[1], &error, sizeof (error));
            ::_exit (127);
        };
        for (const auto& limit : options.limits)
        {
            const rlimit value { static_cast<rlim_t> (limit.value), static_cast<rlim_t> (limit.value) };
            if (::setrlimit (limit.resource, &value) != 0)
                failed();
        }
        for (const int signal : options.ignoredSignals)
            ::signal (signal, SIG_IGN);
        ::prctl (PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would come; a changed
        // parent id reveals that.
        if (::getppid() != parent)
            ::_exit (127);
        // The child leads a group whose id is its own pid, which is what lets the parent signal
        // -pid. The parent is still blocked on the pipe, so the group exists before anyone signals
        // it.
        if (options.ownProcessGroup)
            ::setpgid (0, 0);

        // Opened once for both streams, so they share a file offset and do not overwrite each
        // other. This comes before chdir, so a relative path is resolved against the test's
        // folder.
        const int log = logPath.empty() ? -1 : ::open (logPath.c_str(), logFlags, 0644);
        becomeDescriptor (options.standardOutput >= 0 ? options.standardOutput : log, STDOUT_FILENO);
        becomeDescriptor (options.standardError >= 0 ? options.standardError : log, STDERR_FILENO);
        const int devNull = ::open ("/dev/null", O_RDONLY | O_CLOEXEC);
        becomeDescriptor (options.standardInput >= 0 ? options.standardInput : devNull, STDIN_FILENO);
        becomeDescriptor (options.passAsFd3, 3);
        // Once the log is open; a change of user clears the parent-death signal, so it is set again.
        if (options.user)
        {
            const auto [uid, gid] = *options.user;
            // The user goes last: once root is given up, the groups can no longer be changed.
            if (::setgroups (0, nullptr) != 0 || ::setgid (gid) != 0 || ::setuid (uid) != 0)
                failed();
            ::prctl (PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit (127);
        }
        // A failed chdir skips execve, and execve returns only on failure, so either way errno is
        // set for the report.
        if (options.workingDirectory.empty() || ::chdir (options.workingDirectory.c_str()) == 0)
            ::execve (argv[0], argv.data(), childEnvironment);
        failed();
    }
    ::close (execFailure[1]);
    int childError = 0;
    // Blocks until the write end is gone from both processes, hence the close above. A successful
    // exec yields 0 bytes, a reported failure the errno value.
    auto reported = ::read (execFailure[0], &childError, sizeof (childError));
    while (reported < 0 && errno == EINTR)
        reported = ::read (execFailure[0], &childError, sizeof (childError));
    ::close (execFailure[0]);
    if (pid > 0 && reported > 0)
    {
        ::waitpid (pid, nullptr, 0);
        // The failed child is already reaped, so its pid must not be signalled or waited for
        // again.
        pid = -1;
    }
}

ChildProcess::~ChildProcess() { stop(); }

bool ChildProcess::isRunning() { return started() && ! waitForExit (std::chrono::milliseconds (0)).has_value(); }

// Callers must make sure that the program has started, because kill gives pid -1 a far wider
// meaning than one process.
void ChildProcess::signalProcess (int signal) { ::kill (hasGroup ? -pid : pid, signal); }

void ChildProcess::sendSignal (int signal)
{
    if (isRunning())
        signalProcess (signal);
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
        // ECHILD means there is no child left to wait for, so the end is recorded as kStatusLost
        // instead of polling on to the deadline.
        if (result == pid || (result < 0 && errno == ECHILD))
        {
            exitStatus = result == pid ? status : kStatusLost;
            return exitStatus;
        }
        // Checked after waitpid, so a zero timeout still polls once. With 25 ms the polls come at
        // about 0, 10, 20 and 30 ms.
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
}

std::optional<int> ChildProcess::stop (std::chrono::milliseconds grace)
{
    if (! started() || exitStatus)
        return exitStatus;

    signalProcess (SIGTERM);
    if (auto status = waitForExit (grace))
        return status;

    signalProcess (SIGKILL);
    // Empty if even the kill has not been seen to take effect within 5 s.
    return waitForExit (std::chrono::milliseconds (5000));
}

void ChildProcess::killProcessGroup()
{
    // exitStatus is not consulted, since members of the group can outlive the program that led it.
    if (started() && hasGroup)
        ::kill (-pid, SIGKILL);
}

std::string ChildProcess::describeExit() const
{
    // Does not poll: an ended program counts as running until a wait has recorded its status.
    return exitStatus ? describeWaitStatus (*exitStatus) : std::string ("still running");
}

std::string ChildProcess::logText() const
{
    std::ifstream in (logPath, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::string ChildProcess::logTail (size_t maxBytes) const
{
    auto text = logText();
    // With the default limit, a 2500-byte log becomes \"...\" and its last 2000 bytes.
    if (text.size() > maxBytes)
        text = "..." + text.substr (text.size() - maxBytes);
    return programPath + " log (" + logPath + "):\n" + text;
}

std::string describeWaitStatus (int status)
{
    // Not a real wait status, so it is sorted out before the macros take the bits apart.
    if (status == kStatusLost)
        return "ended, status unknown";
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
    for (const char* name :
         { "PATH", "LANG", "LC_ALL", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS" })
        if (const char* value = std::getenv (name))
            environment.push_back (std::string (name) + "=" + value);
    // The fallback is for an unset PATH; one set to an empty value was already copied as it is.
    if (std::getenv ("PATH") == nullptr)
        environment.push_back ("PATH=/usr/bin:/bin");
    return environment;
}
} // namespace testsupport
