// The Windows build picks the "windows" download of a feed and nothing else. The choice is fixed
// when the build is compiled, so only this build exercises it.
#include "framework/update/UpdateCheck.h"
#include "framework/update/VersionFeed.h"

#include <gtest/gtest.h>

#include <string>

namespace crvd::windows_test
{
namespace
{
std::string linkFor (std::string_view key) { return "https://example.com/corvid-1.0.2-" + std::string (key); }

// A newer release with a distinct link under each of the given keys.
std::string feedWithDownloads (std::initializer_list<std::string_view> keys)
{
    std::string members;
    for (const auto key : keys)
        members += std::string (members.empty() ? "" : ",") + "\"" + std::string (key) + "\":\"" + linkFor (key) + "\"";
    return R"({"sku":"corvid","desktop":{"version":"1.0.2","downloads":{)" + members + "}}}";
}

TEST (WindowsDownloadChoice, OffersTheWindowsLinkAmongAllPlatforms)
{
    std::initializer_list<std::string_view> allKeys { "mac_x64",          "mac_arm64",       "mac_legacy_x64",
                                                      "mac_legacy_arm64", "windows",         "linux_deb",
                                                      "linux_appimage",   "linux_deb_arm64", "linux_appimage_arm64" };
    const auto feed = qlk::update::parseVersionFeed (feedWithDownloads (allKeys), "corvid");
    ASSERT_TRUE (feed.has_value());

    const auto result = qlk::update::evaluateFeed ("1.0.1", *feed, "corvid");
    EXPECT_TRUE (result.available);
    EXPECT_EQ (result.latestVersion, "1.0.2");
    EXPECT_EQ (result.downloadUrl, linkFor ("windows"));
}

TEST (WindowsDownloadChoice, OffersNothingWithoutAWindowsLink)
{
    const auto feed = qlk::update::parseVersionFeed (
        feedWithDownloads ({ "mac_x64", "mac_arm64", "linux_deb", "linux_appimage", "linux_deb_arm64" }), "corvid");
    ASSERT_TRUE (feed.has_value());

    const auto result = qlk::update::evaluateFeed ("1.0.1", *feed, "corvid");
    EXPECT_FALSE (result.available);
    EXPECT_EQ (result.downloadUrl, "");
}
} // namespace
} // namespace crvd::windows_test
