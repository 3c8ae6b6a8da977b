#include "UpdateCheckWorker.h"

#include "UpdateSettings.h"
#include "UpdateStatus.h"
#include "framework/update/UpdateCheck.h"

namespace crvd
{
namespace
{
// Gives the claim back unless the check was published, so that a later worker may check.
class ClaimedCheck
{
public:
    ClaimedCheck() = default;
    ~ClaimedCheck()
    {
        if (! published)
            updateCheckClaimed.store (false, std::memory_order_release);
    }

    void publish (const qlk::update::UpdateCheckResult& result)
    {
        // Never freed: readers may keep the pointer for the rest of the process.
        const auto* record = new UpdateInfo { result.latestVersion, result.downloadUrl };
        updateInfo.store (record, std::memory_order_release);
        updateState.store (result.available ? kUpdateStateAvailable : kUpdateStateNothingToOffer,
                           std::memory_order_release);
        published = true;
    }

    ClaimedCheck (const ClaimedCheck&) = delete;
    ClaimedCheck& operator= (const ClaimedCheck&) = delete;

private:
    bool published = false;
};
} // namespace

UpdateCheckWorker::UpdateCheckWorker() : juce::Thread ("Update check"), baseAddress (feedBaseAddressForNewWorkers())
{
    // No address switches the check off: then a processor costs the process no thread at all.
    if (! baseAddress.empty())
        startThread();
}

UpdateCheckWorker::~UpdateCheckWorker()
{
    // The request itself is not interrupted; its own timeouts bound this wait.
    stopThread (kStopTimeoutMs);
}

void UpdateCheckWorker::run()
{
    wait (kStartDelayMs);

    if (threadShouldExit())
        return;

    if (updateCheckClaimed.exchange (true, std::memory_order_acq_rel))
        return;

    ClaimedCheck claim;
    try
    {
        const auto result = qlk::update::checkForUpdate (fetcher, baseAddress, kProductSlug, kProductVersion);

        // The owner is going away: its result is dropped and the claim given back.
        if (threadShouldExit())
            return;

        claim.publish (result);
    }
    catch (...)
    {
        // Out of memory while checking: nothing is published and the claim is released.
    }
}
} // namespace crvd
