#pragma once

namespace crvd::render
{
// Turns Ctrl-C and SIGTERM into a request the render loop polls, so that the temporary output
// is removed before exiting. A second signal ends the program at once, after removing the
// files registered below: cleanup must not depend on the loop getting there.
void watchForInterruption();

// 0 while no signal has arrived, otherwise the first signal's number.
int interruptingSignal();

// A file the program is writing and that must not outlive it if a signal ends it. Holds a copy
// of the path, so the signal handler needs nothing but unlink(); released on destruction.
class RemovedOnSignal
{
public:
    explicit RemovedOnSignal (const char* path);
    ~RemovedOnSignal();

    // The file has been renamed into place or removed: nothing to do any more.
    void release();

    RemovedOnSignal (const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator= (const RemovedOnSignal&) = delete;

private:
    int slot = -1;
};
} // namespace crvd::render
