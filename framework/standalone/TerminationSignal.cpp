/*
 * Carries a termination signal from the handler, where little may be done, to the message thread,
 * where the callback can do ordinary work. The handler writes a byte to a pipe whose read end
 * JUCE's event loop watches; the loop then calls drainAndNotify. Handler and object share the
 * write descriptor through a global atomic, where -1 means there is no pipe.
 */
#include "TerminationSignal.h"

#if JUCE_LINUX || JUCE_BSD
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>
#endif

namespace qlk::standalone
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
std::atomic<int> signalWriteFd { -1 };
// Ctrl-C and a closed terminal mean the same as the system's request: save and quit.
constexpr int kTerminationSignals[] = { SIGTERM, SIGINT, SIGHUP };
struct sigaction previousActions[std::size (kTerminationSignals)] {};

// Async-signal-safe: one byte into a non-blocking pipe; a full pipe already holds a request.
void forwardTerminationSignal (int)
{
    // The write may change errno, which the interrupted code may be about to read.
    const auto savedErrno = errno;
    if (const auto fd = signalWriteFd.load (std::memory_order_relaxed); fd >= 0)
    {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write (fd, &byte, 1);
    }
    errno = savedErrno;
}
} // namespace

TerminationSignal::TerminationSignal (std::function<void()> onTerminationRequested)
    : callback (std::move (onTerminationRequested))
{
    int fds[2];
    // Without a pipe no handler is installed, and the destructor finds nothing to undo.
    if (::pipe2 (fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    readFd = fds[0];
    writeFd = fds[1];
    // The descriptor is published before the handlers are installed, so an early signal already
    // finds the pipe.
    signalWriteFd.store (writeFd, std::memory_order_relaxed);

    juce::LinuxEventLoop::registerFdCallback (readFd, [this] (int) { drainAndNotify(); });

    struct sigaction action = {};
    action.sa_handler = forwardTerminationSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    installed = true;
    for (std::size_t i = 0; i < std::size (kTerminationSignals); ++i)
        installed = ::sigaction (kTerminationSignals[i], &action, &previousActions[i]) == 0 && installed;
}

TerminationSignal::~TerminationSignal()
{
    if (installed)
        for (std::size_t i = 0; i < std::size (kTerminationSignals); ++i)
            ::sigaction (kTerminationSignals[i], &previousActions[i], nullptr);

    if (readFd >= 0)
    {
        // The loop must stop watching the descriptor before it is closed, since its number can be
        // reused.
        juce::LinuxEventLoop::unregisterFdCallback (readFd);
        signalWriteFd.store (-1, std::memory_order_relaxed);
        ::close (readFd);
        ::close (writeFd);
    }
}

void TerminationSignal::drainAndNotify()
{
    char buffer[64];
    bool requested = false;
    // The pipe does not block, so read fails once it is empty and ends the loop. Signals waiting
    // together make one callback.
    while (::read (readFd, buffer, sizeof (buffer)) > 0)
        requested = true;

    if (requested && callback)
        callback();
}
#else
TerminationSignal::TerminationSignal (std::function<void()> onTerminationRequested)
    : callback (std::move (onTerminationRequested))
{}

TerminationSignal::~TerminationSignal() = default;

void TerminationSignal::drainAndNotify() {}
#endif
} // namespace qlk::standalone
