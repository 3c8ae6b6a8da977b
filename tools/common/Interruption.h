#pragma once

#include <csignal>
#include <string>

namespace crvd::tools
{
// Turns every signal whose default action would end the program (Ctrl-C, SIGTERM, a hang-up,
// SIGXFSZ from a file size limit, SIGUSR1...) into a request the program polls, so that its
// temporary output is removed before it exits. A second signal, or a fault such as SIGSEGV,
// ends the program at once, after removing the files registered below: cleanup must not depend
// on the program getting there. A signal ignored when the program starts (nohup) stays ignored,
// and SIGPIPE is ignored, so that a FIFO's reader that goes away makes a failed write with a
// reason rather than a silent death.
void watchForInterruption();

// 0 while no signal has arrived, otherwise the first signal's number.
int interruptingSignal();

// The signal as a shell names it: "SIGINT", "SIGRTMIN+2".
std::string signalName (int signal);

// Ends the program by `signal` as it would have ended without watchForInterruption() (its
// default action), so that the shell reports it as usual (130 for SIGINT).
[[noreturn]] void endWithSignal (int signal);

// A file the program is writing and that must not outlive it if a signal ends it: `name` in the
// folder open as `folder`, a descriptor the owner keeps open as long as this. Holds a copy of the
// name, so the signal handler needs nothing but unlinkat(); released on destruction.
class RemovedOnSignal
{
public:
    RemovedOnSignal (int folder, const char* name);
    ~RemovedOnSignal();

    // The file has been renamed into place or removed: nothing to do any more.
    void release();

    RemovedOnSignal (const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator= (const RemovedOnSignal&) = delete;

private:
    int slot = -1;
};

// Holds back every signal the program watches for as long as it lives, so that a file can be
// created and registered for removal with no moment between the two.
class SignalsHeld
{
public:
    SignalsHeld();
    ~SignalsHeld();

    SignalsHeld (const SignalsHeld&) = delete;
    SignalsHeld& operator= (const SignalsHeld&) = delete;

private:
    sigset_t previous;
};
} // namespace crvd::tools
