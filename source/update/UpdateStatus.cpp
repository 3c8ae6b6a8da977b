/*
 * Starts the status as unclaimed, with no result, no record and no dismissal.
 */
#include "UpdateStatus.h"

namespace crvd
{
std::atomic<bool> updateCheckClaimed { false };
std::atomic<int> updateState { kUpdateStateNoResult };
std::atomic<const UpdateInfo*> updateInfo { nullptr };
bool updateNoticeDismissed = false;
} // namespace crvd
