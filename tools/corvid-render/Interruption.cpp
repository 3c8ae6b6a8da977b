#include "Interruption.h"

#include <atomic>
#include <csignal>

namespace crvd::render
{
namespace
{
std::atomic<int> caughtSignal { 0 };
static_assert (std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void onSignal (int number) { caughtSignal.store (number); }
} // namespace

void watchForInterruption()
{
    struct sigaction action {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset (&action.sa_mask);
    sigaction (SIGINT, &action, nullptr);
    sigaction (SIGTERM, &action, nullptr);
}

int interruptingSignal() { return caughtSignal.load(); }
} // namespace crvd::render
