/*
 * Keeps one process-wide feed address, initially the build's define, behind a mutex; an
 * UpdateCheckWorker copies it at construction.
 */
#include "UpdateSettings.h"

#include <mutex>

#ifndef CORVID_UPDATE_FEED_BASE_ADDRESS
#error "CORVID_UPDATE_FEED_BASE_ADDRESS comes from cmake/update-feed.cmake"
#endif

namespace crvd
{
const std::string_view kFeedBaseAddress = CORVID_UPDATE_FEED_BASE_ADDRESS;

namespace
{
struct BaseAddressForNewWorkers
{
    std::mutex lock;
    std::string value { kFeedBaseAddress };
};

BaseAddressForNewWorkers& baseAddressForNewWorkers()
{
    static BaseAddressForNewWorkers instance;
    return instance;
}
} // namespace

std::string feedBaseAddressForNewWorkers()
{
    auto& setting = baseAddressForNewWorkers();
    const std::lock_guard<std::mutex> guard (setting.lock);
    // Copied while the lock is held, so a later replacement cannot alter the caller's string.
    return setting.value;
}

void replaceFeedBaseAddressForNewWorkers (std::string_view baseAddress)
{
    auto& setting = baseAddressForNewWorkers();
    const std::lock_guard<std::mutex> guard (setting.lock);
    // Workers already constructed keep their copy; an empty address makes later ones start no
    // thread.
    setting.value = baseAddress;
}
} // namespace crvd
