#pragma once

namespace crvd::render
{
// Turns Ctrl-C and SIGTERM into a request the render loop polls, so that the temporary output
// is removed before exiting. A second signal ends the program at once.
void watchForInterruption();

// 0 while no signal has arrived, otherwise the signal's number.
int interruptingSignal();
} // namespace crvd::render
