/*
 * Runs the whole update check against a fetcher that never touches the network. Each test picks
 * the canned body, calls checkForUpdate and then looks at two things: the result, and the list of
 * addresses the fetcher was asked for. That list separates input refused before any request from a
 * feed that was fetched and then turned down.
 */
#include "FeedDocuments.h"
#include "framework/update/UpdateCheck.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
using qlk::update::checkForUpdate;

// Answers every request with the same canned body and remembers the addresses asked for.
struct CannedFetcher : qlk::update::IUpdateFetcher
{
    // An empty optional stands for a request that got no response, which differs from an empty
    // string, a response without content.
    explicit CannedFetcher (std::optional<std::string> body) : answer (std::move (body)) {}

    std::optional<std::string> fetch (const std::string& url) override
    {
        requests.push_back (url);
        return answer;
    }

    std::optional<std::string> answer;
    std::vector<std::string> requests;
};

constexpr const char* kBase = "https://updates.example.com";
// Has to stay in step with kBase and the slug "corvid", since the tests compare the whole address.
constexpr const char* kFeedUrl = "https://updates.example.com/feeds/corvid/versions.json";

TEST (CheckForUpdate, MakesNoRequestForAnUnusableBaseAddressOrSlug)
{
    // Each row spoils just one of the two inputs: an empty, upper-case or 65-character slug, or a
    // base that is empty, has another scheme, a user name, no scheme or a space.
    const struct
    {
        std::string base, slug;
    } cases[] = {
        { "", "corvid" },
        { kBase, "" },
        { kBase, "Corvid" },
        { kBase, std::string (65, 'c') },
        { "ftp://updates.example.com", "corvid" },
        { "https://user@updates.example.com", "corvid" },
        { "updates.example.com", "corvid" },
        { "https://updates example.com", "corvid" },
    };
    for (const auto& c : cases)
    {
        CannedFetcher fetcher (feeds::everyPlatform());
        const auto result = checkForUpdate (fetcher, c.base, c.slug, "1.0.1");
        EXPECT_FALSE (result.available) << c.base << " / " << c.slug;
        EXPECT_TRUE (fetcher.requests.empty()) << c.base << " / " << c.slug;
    }
}

TEST (CheckForUpdate, AsksOnceForTheFeedAddress)
{
    // Trailing slashes, even two, must not show up in the address, so both bases lead to the same
    // one.
    for (const std::string base : { "https://updates.example.com", "https://updates.example.com//" })
    {
        // With no response the list must still hold exactly one entry, which also rules out a
        // retry.
        CannedFetcher fetcher (std::nullopt);
        checkForUpdate (fetcher, base, "corvid", "1.0.1");
        EXPECT_EQ (fetcher.requests, std::vector<std::string> { kFeedUrl }) << base;
    }
}

TEST (CheckForUpdate, OffersWhatANewerFeedCarries)
{
    CannedFetcher fetcher (feeds::everyPlatform ("1.0.2"));
    const auto result = checkForUpdate (fetcher, kBase, "corvid", "1.0.1");
#if defined(_WIN32) || defined(__linux__)
    EXPECT_TRUE (result.available);
    EXPECT_EQ (result.latestVersion, "1.0.2");
    EXPECT_EQ (result.downloadUrl, feeds::anyPlatformLink);
#endif
    // Outside the platform guard, because the feed is requested even where no download can be
    // offered.
    EXPECT_EQ (fetcher.requests.size(), 1u);
}

TEST (CheckForUpdate, EveryFailureIsNothingToOffer)
{
    // The oversize row is a valid feed followed by 20000 spaces, which JSON permits, so its length
    // alone is the reason to refuse it.
    const struct
    {
        const char* name;
        std::optional<std::string> body;
        std::string current;
    } cases[] = {
        { "no response", std::nullopt, "1.0.1" },
        { "empty body", std::string(), "1.0.1" },
        { "malformed", std::string ("{\"sku\":"), "1.0.1" },
        { "another product", feeds::document ("1.0.2", "", "", "other"), "1.0.1" },
        { "same version", feeds::everyPlatform ("1.0.1"), "1.0.1" },
        { "older version", feeds::everyPlatform ("1.0.0"), "1.0.1" },
        { "pre-release", feeds::everyPlatform ("1.1.0-beta.1"), "1.0.1" },
        { "no links", feeds::document ("1.0.2", ""), "1.0.1" },
        { "current version unreadable", feeds::everyPlatform ("1.0.2"), "" },
        { "oversize", feeds::everyPlatform ("1.0.2") + std::string (20000, ' '), "1.0.1" },
    };
    for (const auto& c : cases)
    {
        CannedFetcher fetcher (c.body);
        const auto result = checkForUpdate (fetcher, kBase, "corvid", c.current);
        EXPECT_FALSE (result.available) << c.name;
        EXPECT_EQ (result.latestVersion, "") << c.name;
        EXPECT_EQ (result.downloadUrl, "") << c.name;
        // Every row costs one request, even the one with an empty current version: that is not
        // checked before fetching.
        EXPECT_EQ (fetcher.requests.size(), 1u) << c.name;
    }
}
} // namespace
