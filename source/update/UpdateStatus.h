#pragma once

#include <atomic>
#include <string>

namespace crvd
{
// The outcome of this process's update check; immutable once published.
struct UpdateInfo
{
    const std::string latestVersion;
    const std::string downloadUrl;
};

// Process-wide update status (one set per loaded module). The worker stores updateInfo and then
// updateState, both with release ordering; a reader loads updateState with acquire ordering before
// it looks at updateInfo, and treats a null updateInfo as two empty strings. The record is never
// replaced or freed, so a reader may keep the pointer.
inline constexpr int kUpdateStateNoResult = 0;
inline constexpr int kUpdateStateNothingToOffer = 1;
inline constexpr int kUpdateStateAvailable = 2;

extern std::atomic<bool> updateCheckClaimed; // held while a worker checks, and for good once published
extern std::atomic<int> updateState;         // moves once: 0 to 1 or 0 to 2
extern std::atomic<const UpdateInfo*> updateInfo;
extern bool updateNoticeDismissed; // message thread only
} // namespace crvd
