#include "XvfbServer.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace testsupport
{
namespace
{
constexpr const char* kXvfbPath = "/usr/bin/Xvfb";
constexpr int kAttempts = 20;

// Reads the display number Xvfb writes to its -displayfd once it accepts connections; empty when
// it closed the pipe (it exited) or stayed silent for 15 seconds.
std::string readDisplayNumber (int fd, ChildProcess& server)
{
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (15);
    while (std::chrono::steady_clock::now() < deadline && text.find ('\n') == std::string::npos)
    {
        pollfd entry { fd, POLLIN, 0 };
        if (::poll (&entry, 1, 100) > 0)
        {
            char buffer[32];
            const auto n = ::read (fd, buffer, sizeof (buffer));
            if (n <= 0)
                break;
            text.append (buffer, static_cast<std::size_t> (n));
        }
        if (! server.isRunning())
            break;
    }
    const auto end = text.find ('\n');
    return end == std::string::npos ? std::string() : text.substr (0, end);
}

// Interning through a connection of our own creates the atoms; -noreset keeps them after it closes.
bool internWindowManagerAtoms (const std::string& displayName)
{
    auto* display = XOpenDisplay (displayName.c_str());
    if (display == nullptr)
        return false;
    for (const auto* atom : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_STATE" })
        XInternAtom (display, atom, False);
    XSync (display, False);
    XCloseDisplay (display);
    return true;
}
} // namespace

std::unique_ptr<XvfbServer> XvfbServer::start (const Options& options, std::string& failure)
{
    if (::access (kXvfbPath, X_OK) != 0)
    {
        failure = std::string ("Xvfb cannot start: ") + kXvfbPath
                  + " is missing (Debian package xvfb, see tools/install-deps.sh)";
        return nullptr;
    }

    // Display :0 is where JUCE connects when DISPLAY is unset, so other test processes could latch
    // onto a server there and die when it stops. Use a high number instead; Xvfb exits at once when
    // the number is taken, and then the next one is tried.
    const auto firstDisplay = 200 + static_cast<int> (::getpid() % 600);
    std::unique_ptr<XvfbServer> server;
    std::string number;
    for (int attempt = 0; attempt < kAttempts && number.empty(); ++attempt)
    {
        int displayPipe[2];
        if (::pipe2 (displayPipe, O_CLOEXEC) != 0)
        {
            failure = "Xvfb cannot start: no pipe for -displayfd";
            return nullptr;
        }

        server.reset (new XvfbServer());
        ChildProcess::Options process;
        process.arguments = { kXvfbPath,
                              ":" + std::to_string (firstDisplay + attempt),
                              "-displayfd",
                              "3",
                              "-screen",
                              "0",
                              std::to_string (options.width) + "x" + std::to_string (options.height) + "x24",
                              "-dpi",
                              "96",
                              "-nolisten",
                              "tcp",
                              "-noreset" };
        process.environment = baseEnvironment();
        process.logFile = options.logFile.empty() ? "/dev/null" : options.logFile;
        process.passAsFd3 = displayPipe[1];
        server->process = std::make_unique<ChildProcess> (process);
        ::close (displayPipe[1]);
        number = readDisplayNumber (displayPipe[0], *server->process);
        ::close (displayPipe[0]);
        // Only a server that exited (its number taken) is worth another number.
        if (number.empty() && ! server->process->waitForExit (std::chrono::seconds (5)))
            break;
    }

    if (number.empty())
    {
        failure = "Xvfb did not start on any of displays :" + std::to_string (firstDisplay)
                  + " to :" + std::to_string (firstDisplay + kAttempts - 1) + " (the last "
                  + server->process->describeExit() + ")\n" + server->process->logTail();
        return nullptr;
    }

    server->name = ":" + number;
    if (! internWindowManagerAtoms (server->name))
    {
        failure = "Xvfb started on " + server->name + " but refuses connections\n" + server->process->logTail();
        return nullptr;
    }
    return server;
}

const ProcessDisplay& processDisplay()
{
    static const ProcessDisplay display = []
    {
        ProcessDisplay started;
        // Left to the end of the process on purpose: no destructor may stop it under JUCE.
        started.server = XvfbServer::start ({}, started.failure).release();
        if (started.server != nullptr)
            ::setenv ("DISPLAY", started.server->displayName().c_str(), 1);
        return started;
    }();
    return display;
}
} // namespace testsupport
