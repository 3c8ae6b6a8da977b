#include "Interruption.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace crvd::render
{
namespace
{
std::atomic<int> caughtSignal { 0 };
static_assert (std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

// The output's and the state file's temporaries, with room to spare.
constexpr int kSlots = 4;

struct Slot
{
    char path[PATH_MAX + 1] {};
    std::atomic<bool> inUse { false };
};
Slot slots[kSlots];
static_assert (std::atomic<bool>::is_always_lock_free, "the signal handler needs lock-free flags");

extern "C" void onSignal (int number)
{
    int none = 0;
    if (caughtSignal.compare_exchange_strong (none, number))
        return; // the first: the render loop stops and cleans up

    const int savedErrno = errno;
    for (auto& s : slots)
        if (s.inUse.load())
            ::unlink (s.path);
    errno = savedErrno;

    // Ends the program with the signal, so the shell reports it as usual (130 for SIGINT).
    ::signal (number, SIG_DFL);
    ::raise (number);
}
} // namespace

void watchForInterruption()
{
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset (&action.sa_mask);
    // Each handler blocks the other signal, so that a SIGTERM cannot cut into a SIGINT's cleanup.
    sigaddset (&action.sa_mask, SIGINT);
    sigaddset (&action.sa_mask, SIGTERM);
    sigaction (SIGINT, &action, nullptr);
    sigaction (SIGTERM, &action, nullptr);

    // A FIFO's reader that goes away makes a failed write with a reason, not a silent death.
    ::signal (SIGPIPE, SIG_IGN);
}

int interruptingSignal() { return caughtSignal.load(); }

RemovedOnSignal::RemovedOnSignal (const char* path)
{
    if (std::strlen (path) > PATH_MAX)
        return; // no file of that name can be created anyway
    for (int i = 0; i < kSlots; ++i)
    {
        auto& s = slots[i];
        if (s.inUse.load())
            continue;
        std::strcpy (s.path, path);
        s.inUse.store (true); // published only once the path is complete
        slot = i;
        return;
    }
}

RemovedOnSignal::~RemovedOnSignal() { release(); }

void RemovedOnSignal::release()
{
    if (slot >= 0)
        slots[slot].inUse.store (false);
    slot = -1;
}
} // namespace crvd::render
