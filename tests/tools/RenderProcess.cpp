/*
 * Starts a child program with its standard output and error captured, and turns its end into an
 * exit code and two strings. The constructor opens the pipes and spawns the child; hasExited
 * empties them without blocking, and wait repeats that until the child ends or the time limit
 * passes. Output gathers in one result, so text read by earlier hasExited calls is still part of
 * what wait returns.
 */
#include "RenderProcess.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace rendertest
{
namespace
{
constexpr auto kTimeLimit = std::chrono::seconds (60);

void readAvailable (int fd, std::string& into)
{
    char chunk[4096];
    for (;;)
    {
        // The descriptors are non-blocking: -1 can simply mean that nothing has arrived yet, and 0
        // that the writing side is closed.
        const auto n = ::read (fd, chunk, sizeof (chunk));
        if (n <= 0)
            return;
        into.append (chunk, static_cast<std::size_t> (n));
    }
}
} // namespace

RenderProcess::RenderProcess (const std::vector<std::string>& arguments, Options options)
{
    int out[2] = { -1, -1 }, err[2] = { -1, -1 };
    if (::pipe2 (out, O_CLOEXEC) != 0)
        throw std::runtime_error ("pipe failed");
    if (options.stderrOnTerminal)
    {
        // Raw mode turns off output processing, which could otherwise turn a newline into a
        // carriage return and a newline.
        termios settings {};
        cfmakeraw (&settings);
        if (::openpty (&err[0], &err[1], nullptr, &settings, nullptr) != 0)
            throw std::runtime_error ("openpty failed");
        ::fcntl (err[0], F_SETFD, FD_CLOEXEC);
        ::fcntl (err[1], F_SETFD, FD_CLOEXEC);
    }
    else if (::pipe2 (err, O_CLOEXEC) != 0)
        throw std::runtime_error ("pipe failed");

    testsupport::ChildProcess::Options spawn;
    spawn.arguments = { options.program.empty() ? std::string (CORVID_RENDER_EXECUTABLE) : options.program };
    spawn.arguments.insert (spawn.arguments.end(), arguments.begin(), arguments.end());
    spawn.workingDirectory = options.workingDirectory;
    spawn.standardOutput = out[1];
    spawn.standardError = err[1];
    spawn.limits = options.limits;
    spawn.ignoredSignals = options.ignoredSignals;
    spawn.user = options.user;
    spawn.passAsFd3 = options.passAsFd3;
    // The parent's copies of the write ends are closed after the spawn; left open, they would keep
    // the pipes from reporting end of file.
    child = std::make_unique<testsupport::ChildProcess> (spawn);
    ::close (out[1]);
    ::close (err[1]);
    outPipe = out[0];
    errPipe = err[0];
    ::fcntl (outPipe, F_SETFL, O_NONBLOCK);
    ::fcntl (errPipe, F_SETFL, O_NONBLOCK);
    if (! child->started())
        throw std::runtime_error ("cannot start " + spawn.arguments.front());
}

pid_t RenderProcess::pid() const { return child->processId(); }

RenderProcess::~RenderProcess()
{
    child->stop (std::chrono::milliseconds (0));
    ::close (outPipe);
    ::close (errPipe);
}

void RenderProcess::drain()
{
    readAvailable (outPipe, result.out);
    readAvailable (errPipe, result.err);
}

bool RenderProcess::hasExited()
{
    // Draining at each check keeps the pipes from filling up, which would block the child in write
    // and keep it from exiting.
    drain();
    return ! child->isRunning();
}

ProcessResult RenderProcess::wait()
{
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    while (! hasExited())
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            child->sendSignal (SIGKILL);
            child->waitForExit (std::chrono::seconds (5));
            ADD_FAILURE() << "corvid-render did not finish within a minute";
            break;
        }
        pollfd fds[2] = { { outPipe, POLLIN, 0 }, { errPipe, POLLIN, 0 } };
        ::poll (fds, 2, 5);
    }
    // The child may have written more between the last drain and its exit.
    drain();
    const int status = child->waitForExit (std::chrono::milliseconds (0)).value_or (testsupport::kStatusLost);
    // A child that calls exit(3) gives 3; one ended by SIGKILL, signal 9, gives 137.
    result.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
    return result;
}

ProcessResult runRender (const std::vector<std::string>& arguments, RenderProcess::Options options)
{
    RenderProcess process (arguments, std::move (options));
    return process.wait();
}
} // namespace rendertest
