#include "RenderProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

extern char** environ;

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
        termios settings {};
        cfmakeraw (&settings);
        if (::openpty (&err[0], &err[1], nullptr, &settings, nullptr) != 0)
            throw std::runtime_error ("openpty failed");
        ::fcntl (err[0], F_SETFD, FD_CLOEXEC);
        ::fcntl (err[1], F_SETFD, FD_CLOEXEC);
    }
    else if (::pipe2 (err, O_CLOEXEC) != 0)
        throw std::runtime_error ("pipe failed");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2 (&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (! options.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np (&actions, options.workingDirectory.c_str());

    std::vector<char*> argv;
    std::string program = CORVID_RENDER_EXECUTABLE;
    argv.push_back (program.data());
    std::vector<std::string> copies (arguments);
    for (auto& a : copies)
        argv.push_back (a.data());
    argv.push_back (nullptr);

    const int spawned = ::posix_spawn (&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    ::close (out[1]);
    ::close (err[1]);
    outPipe = out[0];
    errPipe = err[0];
    ::fcntl (outPipe, F_SETFL, O_NONBLOCK);
    ::fcntl (errPipe, F_SETFL, O_NONBLOCK);
    if (spawned != 0)
        throw std::runtime_error ("cannot start " + program);
}

RenderProcess::~RenderProcess()
{
    if (! exited && child > 0)
    {
        ::kill (child, SIGKILL);
        ::waitpid (child, nullptr, 0);
    }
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
    drain();
    if (! exited && ::waitpid (child, &status, WNOHANG) == child)
        exited = true;
    return exited;
}

ProcessResult RenderProcess::wait()
{
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    while (! hasExited())
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            ::kill (child, SIGKILL);
            ::waitpid (child, &status, 0);
            exited = true;
            ADD_FAILURE() << "corvid-render did not finish within a minute";
            break;
        }
        pollfd fds[2] = { { outPipe, POLLIN, 0 }, { errPipe, POLLIN, 0 } };
        ::poll (fds, 2, 5);
    }
    drain();
    result.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
    return result;
}

ProcessResult runRender (const std::vector<std::string>& arguments, RenderProcess::Options options)
{
    RenderProcess process (arguments, std::move (options));
    return process.wait();
}
} // namespace rendertest
