/*
 * Runs an update check from address to verdict: the inputs are validated before the request is
 * made, the body is parsed into a feed, and evaluateFeed compares the versions and picks a link. A
 * step that fails returns a default result, so the caller cannot tell a failure from being up to
 * date.
 */
#include "UpdateCheck.h"

#include "FeedAddress.h"
#include "SemanticVersion.h"
#include "WebUrl.h"

namespace qlk::update
{
UpdateCheckResult evaluateFeed (std::string_view currentVersion, const VersionFeed& feed, std::string_view expectedSku,
                                DownloadCandidates candidates)
{
    // An empty expectedSku skips this comparison.
    if (! expectedSku.empty() && expectedSku != feed.sku)
        return {};

    const auto current = parseSemanticVersion (currentVersion);
    const auto offered = parseSemanticVersion (feed.desktopVersion);
    if (! current || ! offered)
        return {};

    // Pre-releases are never offered.
    if (! offered->prerelease.empty() || offered->compare (*current) <= 0)
        return {};

    // Candidates are tried in order: with { 5, 6 }, a feed that has no linux_deb link falls
    // through to linux_appimage.
    for (const auto index : candidates)
    {
        if (index >= feed.downloads.size() || feed.downloads[index].empty())
            continue;

        // The first link present decides; a bad one is not replaced by a later candidate.
        const auto& link = feed.downloads[index];
        if (! isAcceptableWebUrl (link))
            return {};
        return { true, feed.desktopVersion, link };
    }
    return {};
}

UpdateCheckResult evaluateFeed (std::string_view currentVersion, const VersionFeed& feed, std::string_view expectedSku)
{
    return evaluateFeed (currentVersion, feed, expectedSku, kBuildDownloadCandidates);
}

UpdateCheckResult checkForUpdate (IUpdateFetcher& fetcher, std::string_view baseAddress, std::string_view productSlug,
                                  std::string_view currentVersion)
{
    if (baseAddress.empty() || ! isValidProductSlug (productSlug) || ! isAcceptableWebUrl (baseAddress))
        return {};

    const auto body = fetcher.fetch (buildFeedUrl (baseAddress, productSlug));
    if (! body)
        return {};

    const auto feed = parseVersionFeed (*body, productSlug);
    if (! feed)
        return {};

    return evaluateFeed (currentVersion, *feed, productSlug);
}
} // namespace qlk::update
