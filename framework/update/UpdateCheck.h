#pragma once

#include "DownloadPlatformKeys.h"
#include "IUpdateFetcher.h"
#include "VersionFeed.h"

#include <string>
#include <string_view>

namespace qlk::update
{
// Both strings are empty unless a newer release is available.
struct UpdateCheckResult
{
    bool available = false;
    std::string latestVersion;
    std::string downloadUrl;
};

// Offers the feed's version when it is a release of strictly higher precedence than the current
// one and the first candidate download the feed carries is an acceptable link.
UpdateCheckResult evaluateFeed (std::string_view currentVersion, const VersionFeed& feed, std::string_view expectedSku,
                                DownloadCandidates candidates);

// The same, for the downloads of this build.
UpdateCheckResult evaluateFeed (std::string_view currentVersion, const VersionFeed& feed, std::string_view expectedSku);

// Fetches and evaluates the product's feed: one request at most, none when the base address or
// the slug is not acceptable. Every failure is a result that is not available.
UpdateCheckResult checkForUpdate (IUpdateFetcher& fetcher, std::string_view baseAddress, std::string_view productSlug,
                                  std::string_view currentVersion);
} // namespace qlk::update
