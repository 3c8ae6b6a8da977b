/*
 * Starts a private Xvfb process and learns from a pipe when it is ready. Each attempt spawns the
 * server on the next display number and waits for it to write that number; end of file instead
 * means it exited, and the loop moves on. The object owns the process id, so dropping it, whether
 * after success, before a retry or on a timeout, stops and reaps the server.
 */
#include "XvfbDisplay.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace lv2ui
{
namespace
{
constexpr const char* kXvfbPath = "/usr/bin/Xvfb";

// Asks politely first and polls for 200 x 10 ms, about two seconds, before forcing the end. The
// final wait blocks, so no zombie is left behind.
void stopAndReap (pid_t pid)
{
    ::kill (pid, SIGTERM);
    for (int i = 0; i < 200; ++i)
    {
        if (::waitpid (pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    ::kill (pid, SIGKILL);
    ::waitpid (pid, nullptr, 0);
}
} // namespace

std::unique_ptr<XvfbDisplay> XvfbDisplay::start (std::string& failure)
{
    if (::access (kXvfbPath, X_OK) != 0)
    {
        failure = std::string ("Xvfb cannot start: ") + kXvfbPath + " is missing (Debian package xvfb, see tools/install-deps.sh)";
        return nullptr;
    }

    // Display :0 is where JUCE connects when DISPLAY is unset, so other test processes could latch
    // onto a server there and die when it stops. Use a high number instead; Xvfb exits at once when
    // the number is taken, and then the next one is tried.
    const auto firstDisplay = 200 + static_cast<int> (::getpid() % 600);
    std::unique_ptr<XvfbDisplay> display;
    std::string number;
    bool exited = true;
    // Only an exited server leads to another attempt; a silent one leaves exited false and ends
    // the loop.
    for (int attempt = 0; attempt < 20 && exited; ++attempt)
    {
        int displayPipe[2];
        if (::pipe2 (displayPipe, O_CLOEXEC) != 0)
        {
            failure = "Xvfb cannot start: no pipe for -displayfd";
            return nullptr;
        }

        // Xvfb writes its display number to descriptor 3 once it accepts connections.
        std::vector<std::string> arguments { kXvfbPath, ":" + std::to_string (firstDisplay + attempt), "-displayfd", "3",
                                             "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset" };
        std::vector<char*> argv;
        for (auto& a : arguments)
            argv.push_back (a.data());
        argv.push_back (nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2 (&actions, displayPipe[1], 3);
        // Replacing the previous object reaps the server that exited in the last attempt.
        display.reset (new XvfbDisplay());
        const int spawned = ::posix_spawn (&display->server, kXvfbPath, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy (&actions);
        ::close (displayPipe[1]);
        if (spawned != 0)
        {
            ::close (displayPipe[0]);
            // Marks that there is no process, so the destructor sends no signal.
            display->server = -1;
            failure = "Xvfb cannot start: posix_spawn failed";
            return nullptr;
        }

        number.clear();
        exited = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (15);
        // The number may arrive in pieces, so it is complete only at the newline. The 100 ms poll
        // lets the deadline be checked while nothing arrives.
        while (std::chrono::steady_clock::now() < deadline && number.find ('\n') == std::string::npos)
        {
            pollfd entry { displayPipe[0], POLLIN, 0 };
            if (::poll (&entry, 1, 100) > 0)
            {
                char buffer[32];
                const auto n = ::read (displayPipe[0], buffer, sizeof (buffer));
                if (n <= 0)
                {
                    exited = true; // the server closed the pipe: it exited
                    break;
                }
                number.append (buffer, static_cast<std::size_t> (n));
            }
        }
        ::close (displayPipe[0]);
    }

    if (number.find ('\n') == std::string::npos)
    {
        failure = "Xvfb did not report a display (displays :" + std::to_string (firstDisplay) + " to :"
                  + std::to_string (firstDisplay + 19) + " taken, or no answer within 15 seconds)";
        return nullptr; // the destructor stops it
    }
    display->displayName = ":" + number.substr (0, number.find ('\n'));
    return display;
}

XvfbDisplay::~XvfbDisplay()
{
    if (server > 0)
        stopAndReap (server);
}
} // namespace lv2ui
