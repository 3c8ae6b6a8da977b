// A feed body from the network through parseVersionFeed and evaluateFeed, as the update check
// reads it, and through checkForUpdate with a fetcher that answers with the same body.
#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "framework/update/SemanticVersion.h"
#include "framework/update/UpdateCheck.h"
#include "framework/update/VersionFeed.h"
#include "framework/update/WebUrl.h"

#include <optional>
#include <string>

namespace fuzztargets
{
namespace
{
constexpr std::string_view kSku = "corvid";

// Hands back one fixed body, as a server would; nothing leaves the process.
struct FixedBodyFetcher final : qlk::update::IUpdateFetcher
{
    // The body is copied into a string of its own, and fetch returns a copy of that, so a repeated
    // request would be answered with the same bytes.
    explicit FixedBodyFetcher (std::string_view bodyIn) : body (bodyIn) {}

    std::optional<std::string> fetch (const std::string& url) override
    {
        // Counted before the address is checked; versionFeed reads the count afterwards to prove
        // that one check makes one request.
        ++requests;
        require (url == "https://updates.invalid/feeds/corvid/versions.json",
                 "the feed address is the origin followed by the product's feed path");
        return body;
    }

    std::string body;
    int requests = 0;
};

// The caller must pass the same version and candidates that produced the result, because both the
// version order and the link are worked out again from them.
void checkResult (const qlk::update::UpdateCheckResult& result, std::string_view currentVersion,
                  const qlk::update::VersionFeed& feed, qlk::update::DownloadCandidates candidates)
{
    if (! result.available)
    {
        require (result.latestVersion.empty() && result.downloadUrl.empty(), "a result not available carries no text");
        return;
    }

    require (result.latestVersion == feed.desktopVersion, "the offered version is the feed's, verbatim");
    const auto offered = qlk::update::parseSemanticVersion (result.latestVersion);
    const auto current = qlk::update::parseSemanticVersion (currentVersion);
    // Must come before the lines below, which dereference both optionals; a failed requirement
    // aborts, so an empty one is not reached.
    require (offered && current, "only valid versions are compared");
    require (offered->prerelease.empty(), "a pre-release is never offered");
    require (offered->compare (*current) > 0, "only a strictly newer version is offered");
    require (qlk::update::isAcceptableWebUrl (result.downloadUrl), "the offered link is acceptable");

    // Stays false when no candidate has a link, so an available result without a usable link
    // breaks the property too. The order of the candidates matters: the walk stops at the first
    // non-empty link, even if a later one equals the offered address.
    bool isFirstCandidatePresent = false;
    for (const auto index : candidates)
        if (! feed.downloads[index].empty())
        {
            isFirstCandidatePresent = feed.downloads[index] == result.downloadUrl;
            break;
        }
    require (isFirstCandidatePresent, "the offered link is the first candidate the feed carries");
}
} // namespace

// Runs the same body along two paths, parsing and evaluating it directly and letting
// checkForUpdate fetch it, then requires both to agree.
int versionFeed (const std::uint8_t* data, std::size_t size)
{
    const auto body = asText (data, size);
    const auto feed = qlk::update::parseVersionFeed (body, kSku);

    FixedBodyFetcher fetcher (body);
    const auto checked = qlk::update::checkForUpdate (fetcher, "https://updates.invalid", kSku, "1.0.1");
    // Checked before the rejected feed returns, so a body that does not parse must not cause a
    // second request either.
    require (fetcher.requests == 1, "the whole check asks exactly once");

    if (! feed)
    {
        require (! checked.available, "a rejected feed offers nothing");
        return 0;
    }

    require (! body.empty() && body.size() <= qlk::update::kMaxFeedBytes, "only bodies within the limit are accepted");
    require (feed->sku == kSku, "an accepted feed names the product");
    require (qlk::update::parseSemanticVersion (feed->desktopVersion).has_value(),
             "an accepted feed has a valid version");
    for (const auto& link : feed->downloads)
        require (link.empty() || qlk::update::isAcceptableWebUrl (link), "every stored link is acceptable");

    // Uses the version given to checkForUpdate above, since the two results are comparable only
    // for equal inputs.
    const auto evaluated = qlk::update::evaluateFeed ("1.0.1", *feed, kSku);
    require (evaluated.available == checked.available && evaluated.latestVersion == checked.latestVersion
                 && evaluated.downloadUrl == checked.downloadUrl,
             "the whole check gives what evaluating the same feed gives");

    const qlk::update::DownloadCandidates windows { 4 };
    // Covers both sides of the comparison: a feed at 1.0.1 is not newer than 1.0.1, but it is
    // newer than 1.0.1-rc.1, as a pre-release ranks below its release. The 18-digit major number
    // still fits in 64 bits.
    for (const auto* current : { "1.0.1", "0.0.0", "1.0.1-rc.1", "999999999999999999.0.0" })
    {
        checkResult (qlk::update::evaluateFeed (current, *feed, kSku, windows), current, *feed, windows);
        checkResult (qlk::update::evaluateFeed (current, *feed, kSku), current, *feed,
                     qlk::update::kBuildDownloadCandidates);
    }
    // The feed is known to name kSku by now, so a different product name must be enough to
    // withhold the offer, however new the version.
    require (! qlk::update::evaluateFeed ("1.0.1", *feed, "other", windows).available,
             "another product's feed offers nothing");
    return 0;
}
} // namespace fuzztargets
