#pragma once

// A private X server for tests that need real keyboard focus, which JUCE only gives to components
// on a desktop window. Xvfb picks a free display number itself and reports it through a pipe.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport
{
class XvfbServer
{
public:
    // Starts the server and points DISPLAY at it; on failure `error()` says why.
    XvfbServer()
    {
        // Display :0 is where JUCE connects when DISPLAY is unset, so other test processes could
        // latch onto a server there and die when it stops. Use a high number instead; Xvfb exits at
        // once when the number is taken, and the next one is tried.
        const auto firstDisplay = 200 + (int) (getpid() % 600);
        std::optional<std::string> number;

        for (int attempt = 0; attempt < 20 && ! number; ++attempt)
            number = start (firstDisplay + attempt);

        if (! number)
        {
            failure = "Xvfb did not start on any of displays :" + std::to_string (firstDisplay) + " to :"
                    + std::to_string (firstDisplay + 19) + " (is the xvfb package installed?)";
            return;
        }

        display = ":" + *number;
        setenv ("DISPLAY", display.c_str(), 1);

        // JUCE looks WM_PROTOCOLS, WM_DELETE_WINDOW and WM_STATE up without creating them, and a
        // bare server without a window manager has never seen them; naming each as the value of a
        // root property creates it. The server runs with -noreset so they outlive xprop's connection.
        for (const auto* atom : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_STATE" })
        {
            if (! runToCompletion ({ "xprop", "-root", "-f", "TEST_ATOMS", "32a", "-set", "TEST_ATOMS", atom },
                                   std::chrono::seconds (10)))
            {
                failure = std::string ("xprop could not intern ") + atom + " on " + display
                        + " (is x11-utils installed?)";
                stop();
                return;
            }
        }
    }

    ~XvfbServer() { stop(); }

    XvfbServer (const XvfbServer&) = delete;
    XvfbServer& operator= (const XvfbServer&) = delete;

    bool isRunning() const { return failure.empty(); }
    const std::string& error() const { return failure; }

private:
    // Launches Xvfb on display `number`; it reports the number through the pipe once it accepts
    // connections, or closes the pipe by exiting when it cannot.
    std::optional<std::string> start (int number)
    {
        int fds[2];
        if (pipe (fds) != 0)
            return std::nullopt;

        // Everything the child needs is prepared before fork(): allocating in the child of a
        // process with threads can deadlock.
        const auto displayArgument = ":" + std::to_string (number);
        const auto fd = std::to_string (fds[1]);

        pid = fork();
        if (pid < 0)
        {
            close (fds[0]);
            close (fds[1]);
            return std::nullopt;
        }

        if (pid == 0)
        {
            // A test process that dies without cleaning up takes its server with it.
            prctl (PR_SET_PDEATHSIG, SIGTERM);
            close (fds[0]);
            const int devNull = open ("/dev/null", O_RDWR);
            if (devNull >= 0)
            {
                dup2 (devNull, STDOUT_FILENO);
                dup2 (devNull, STDERR_FILENO);
            }
            execlp ("Xvfb", "Xvfb", displayArgument.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "640x480x24",
                    "-nolisten", "tcp", "-noreset", (char*) nullptr);
            _exit (127);
        }

        close (fds[1]);
        auto reported = readDisplayNumber (fds[0], std::chrono::seconds (15));
        close (fds[0]);

        if (! reported)
            stop();

        return reported;
    }

    static std::optional<std::string> readDisplayNumber (int fd, std::chrono::milliseconds timeout)
    {
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + timeout;

        while (std::chrono::steady_clock::now() < deadline)
        {
            pollfd p { fd, POLLIN, 0 };
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now());
            const auto ready = poll (&p, 1, (int) std::max<long long> (1, left.count()));

            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                break;

            char buffer[16];
            const auto n = read (fd, buffer, sizeof (buffer));
            if (n <= 0)
                break;

            text.append (buffer, (std::size_t) n);
            if (text.find ('\n') != std::string::npos)
            {
                text.erase (text.find ('\n'));
                return text.empty() ? std::nullopt : std::optional<std::string> (text);
            }
        }
        return std::nullopt;
    }

    static bool runToCompletion (std::vector<std::string> args, std::chrono::milliseconds timeout)
    {
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back (a.data());
        argv.push_back (nullptr);

        const auto child = fork();
        if (child < 0)
            return false;

        if (child == 0)
        {
            execvp (argv[0], argv.data());
            _exit (127);
        }

        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;

        while (std::chrono::steady_clock::now() < deadline)
        {
            if (waitpid (child, &status, WNOHANG) == child)
                return WIFEXITED (status) && WEXITSTATUS (status) == 0;
            usleep (10000);
        }

        kill (child, SIGKILL);
        waitpid (child, nullptr, 0);
        return false;
    }

    void stop()
    {
        if (pid > 0)
        {
            kill (pid, SIGTERM);
            waitpid (pid, nullptr, 0);
            pid = -1;
        }
    }

    pid_t pid = -1;
    std::string display, failure;
};
} // namespace testsupport
