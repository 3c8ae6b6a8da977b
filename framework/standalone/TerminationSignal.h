#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace qlk::standalone
{
// On Linux the operating system asks a program to end with SIGTERM (session logout, shutdown,
// `kill`), a terminal with SIGINT (Ctrl-C) and, when it closes, SIGHUP. While an instance exists,
// none of them ends the process at once: each is passed to the message thread, which calls
// `onTerminationRequested` there, so the program can save and quit in order. Elsewhere this does
// nothing. One instance per process.
class TerminationSignal
{
public:
    explicit TerminationSignal (std::function<void()> onTerminationRequested);
    ~TerminationSignal();

    TerminationSignal (const TerminationSignal&) = delete;
    TerminationSignal& operator= (const TerminationSignal&) = delete;

private:
    void drainAndNotify();

    std::function<void()> callback;
    int readFd = -1;
    int writeFd = -1;
    bool installed = false;
};
} // namespace qlk::standalone
