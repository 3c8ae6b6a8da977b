#include "Interruption.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace crvd::tools
{
namespace
{
std::atomic<int> caughtSignal { 0 };
static_assert (std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

// The output's and the state file's temporaries, with room to spare.
constexpr int kSlots = 4;

struct Slot
{
    int folder = -1;
    char name[NAME_MAX + 1] {};
    std::atomic<bool> inUse { false };
};
Slot slots[kSlots];
static_assert (std::atomic<bool>::is_always_lock_free, "the signal handler needs lock-free flags");

// What each signal did before the program watched for it: a fault goes on to a sanitizer's
// handler, if one was there, as if this one had never been.
struct sigaction previousActions[NSIG];

void removeRegistered()
{
    const int savedErrno = errno;
    for (auto& s : slots)
        if (s.inUse.load())
            ::unlinkat (s.folder, s.name, 0);
    errno = savedErrno;
}

// Signals that report a fault of the program itself: nothing is left to finish, only to remove.
bool isFault (int number)
{
    return number == SIGSEGV || number == SIGBUS || number == SIGILL || number == SIGFPE || number == SIGTRAP
           || number == SIGSYS || number == SIGABRT;
}

// A handler of C language linkage, as sigaction takes; static, since a function of C language
// linkage keeps its name program-wide even in an unnamed namespace.
extern "C"
{
    static void onSignal (int number, siginfo_t* info, void*)
    {
        int none = 0;
        if (! isFault (number) && caughtSignal.compare_exchange_strong (none, number))
            return; // the first: the program stops what it is doing and cleans up

        removeRegistered();
        ::sigaction (number, &previousActions[number], nullptr);
        // A fault the kernel raised happens again as the handler returns; one sent is sent again,
        // blocked while this handler runs, so that it takes effect as soon as the handler returns.
        if (! isFault (number) || info == nullptr || info->si_code <= 0)
            ::raise (number);
    }
}

// Every signal whose default action ends the process and that a process may catch; SIGPIPE is
// dealt with apart.
std::vector<int> endingSignals()
{
    std::vector<int> signals { SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                               SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGALRM, SIGTERM, SIGXCPU,
                               SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS };
#ifdef SIGSTKFLT
    signals.push_back (SIGSTKFLT);
#endif
#ifdef SIGPWR
    signals.push_back (SIGPWR);
#endif
    for (int n = SIGRTMIN; n <= SIGRTMAX; ++n)
        signals.push_back (n);
    return signals;
}
} // namespace

void watchForInterruption()
{
    struct sigaction action = {};
    action.sa_sigaction = onSignal;
    action.sa_flags = SA_SIGINFO;
    // One handler at a time, so that no signal cuts into another's cleanup. No SA_RESTART: a
    // signal ends a wait for a FIFO's reader.
    sigfillset (&action.sa_mask);
    for (const int number : endingSignals())
    {
        auto& previous = previousActions[number];
        if (::sigaction (number, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            ::sigaction (number, &action, nullptr);
    }
    ::signal (SIGPIPE, SIG_IGN);
}

int interruptingSignal() { return caughtSignal.load(); }

std::string signalName (int signal)
{
    if (const char* name = ::sigabbrev_np (signal))
        return std::string ("SIG") + name;
    if (signal >= SIGRTMIN && signal <= SIGRTMAX)
        return signal == SIGRTMIN ? "SIGRTMIN" : "SIGRTMIN+" + std::to_string (signal - SIGRTMIN);
    return "signal " + std::to_string (signal);
}

void endWithSignal (int signal)
{
    removeRegistered();
    ::sigaction (signal, &previousActions[signal], nullptr);
    sigset_t only;
    sigemptyset (&only);
    sigaddset (&only, signal);
    ::pthread_sigmask (SIG_UNBLOCK, &only, nullptr);
    ::raise (signal);
    ::_exit (128 + signal); // only if the action it had before left the program running
}

RemovedOnSignal::RemovedOnSignal (int folder, const char* name)
{
    if (std::strlen (name) > NAME_MAX)
        return; // no file of that name can be created anyway
    for (int i = 0; i < kSlots; ++i)
    {
        auto& s = slots[i];
        if (s.inUse.load())
            continue;
        s.folder = folder;
        std::strcpy (s.name, name);
        s.inUse.store (true); // published only once the name is complete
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

SignalsHeld::SignalsHeld()
{
    sigset_t all;
    sigfillset (&all);
    ::pthread_sigmask (SIG_BLOCK, &all, &previous);
}

SignalsHeld::~SignalsHeld() { ::pthread_sigmask (SIG_SETMASK, &previous, nullptr); }
} // namespace crvd::tools
