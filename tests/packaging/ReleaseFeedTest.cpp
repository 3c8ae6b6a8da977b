// The release's update feed read with the program's own feed rules: a build of an older version
// is offered this release with the download for its platform, and this version is offered nothing.
#include "framework/update/DownloadPlatformKeys.h"
#include "framework/update/SemanticVersion.h"
#include "framework/update/UpdateCheck.h"
#include "framework/update/VersionFeed.h"
#include "source/update/UpdateSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace qlk::update;

const std::string kVersion { crvd::kProductVersion };

// An unset variable gives an empty path, which the first test reports by the variable's name
// before it tries to read a feed.
std::string feedFilePath()
{
    const char* path = std::getenv ("CORVID_FEED_FILE");
    return path != nullptr ? path : "";
}

// A file that cannot be opened leaves the body empty, and that empty text goes through the same
// parser; callers only have to check the optional.
std::optional<VersionFeed> releaseFeed()
{
    std::ifstream file (feedFilePath(), std::ios::binary);
    std::ostringstream body;
    body << file.rdbuf();
    return parseVersionFeed (body.str(), crvd::kProductSlug);
}

// Versions a user may still run: the previous patch, minor and major releases where they exist,
// and a pre-release of this very version, which precedes it.
std::vector<std::string> olderVersions()
{
    const auto current = parseSemanticVersion (kVersion).value();
    // For version 2.3.4 the list is 0.0.0, 2.3.4-rc.1, 2.3.3, 2.2.0 and 1.0.0. A part that is
    // already 0 adds no entry, which keeps the subtractions from going below zero.
    std::vector<std::string> older { "0.0.0", kVersion + "-rc.1" };
    const auto text = [] (auto a, auto b, auto c)
    {
        return std::to_string (a) + "." + std::to_string (b) + "." + std::to_string (c);
    };
    if (current.patch > 0)
        older.push_back (text (current.major, current.minor, current.patch - 1));
    if (current.minor > 0)
        older.push_back (text (current.major, current.minor - 1, 0));
    if (current.major > 0)
        older.push_back (text (current.major - 1, 0, 0));
    return older;
}

// Keys and downloads share their index, so the position of the key selects the link; an unknown
// key gives an empty string.
std::string linkFor (const VersionFeed& feed, std::string_view key)
{
    for (std::size_t i = 0; i < kDownloadPlatformKeys.size(); ++i)
        if (kDownloadPlatformKeys[i] == key)
            return feed.downloads[i];
    return {};
}

// The length is compared first because the subtraction is unsigned: a text of 3 characters and a
// suffix of 5 would wrap round to a huge position.
bool endsWith (const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare (text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

struct Platform
{
    const char* name;
    DownloadCandidates candidates;
    // The leading slash makes the suffix match cover the whole file name, so a link ending in
    // "old-corvid_2.3.4_amd64.deb" does not pass for "/corvid_2.3.4_amd64.deb".
    std::string artefact;
};

const std::vector<Platform>& platforms()
{
    static const std::vector<Platform> list {
        { "Windows x64", DownloadCandidates { 4 }, "/Corvid-" + kVersion + "-windows-x64-setup.exe" },
        { "Linux x86-64", DownloadCandidates { 5, 6 }, "/corvid_" + kVersion + "_amd64.deb" },
        { "Linux arm64", DownloadCandidates { 7, 8 }, "/corvid_" + kVersion + "_arm64.deb" },
    };
    return list;
}
} // namespace

TEST (ReleaseFeed, IsAcceptedByTheFeedRulesAndAnnouncesThisVersion)
{
    ASSERT_FALSE (feedFilePath().empty()) << "CORVID_FEED_FILE names the generated versions.json";
    const auto feed = releaseFeed();
    ASSERT_TRUE (feed.has_value()) << feedFilePath() << " is rejected by parseVersionFeed";
    EXPECT_EQ (feed->sku, "corvid");
    EXPECT_EQ (feed->desktopVersion, kVersion);
    for (std::size_t i = 0; i < kDownloadPlatformKeys.size(); ++i)
    {
        // The check works both ways: these three keys need a link, and each other key must have
        // none, so a download added to the feed fails here until it is listed.
        const bool published = kDownloadPlatformKeys[i] == "windows" || kDownloadPlatformKeys[i] == "linux_deb"
                               || kDownloadPlatformKeys[i] == "linux_deb_arm64";
        EXPECT_EQ (! feed->downloads[i].empty(), published) << kDownloadPlatformKeys[i];
    }
}

// Each platform is paired with each older version, and the messages name the pair that failed.
// Only the end of the link is compared, which leaves its host and folders open.
TEST (ReleaseFeed, AnOlderBuildIsOfferedThisReleaseWithItsPlatformsDownload)
{
    const auto feed = releaseFeed();
    ASSERT_TRUE (feed.has_value()) << feedFilePath();
    for (const auto& platform : platforms())
        for (const auto& older : olderVersions())
        {
            const auto result = evaluateFeed (older, *feed, crvd::kProductSlug, platform.candidates);
            EXPECT_TRUE (result.available) << platform.name << " running " << older;
            EXPECT_EQ (result.latestVersion, kVersion) << platform.name << " running " << older;
            EXPECT_TRUE (endsWith (result.downloadUrl, platform.artefact))
                << platform.name << " running " << older << " is sent to " << result.downloadUrl;
        }
}

// Guards the boundary of the version comparison: an equal version must not count as newer, and no
// link may come with the refusal.
TEST (ReleaseFeed, ThisBuildIsOfferedNothing)
{
    const auto feed = releaseFeed();
    ASSERT_TRUE (feed.has_value()) << feedFilePath();
    for (const auto& platform : platforms())
    {
        const auto result = evaluateFeed (kVersion, *feed, crvd::kProductSlug, platform.candidates);
        EXPECT_FALSE (result.available) << platform.name;
        EXPECT_TRUE (result.downloadUrl.empty()) << platform.name;
    }
    // And through the candidates this very test program was built with.
    EXPECT_FALSE (evaluateFeed (kVersion, *feed, crvd::kProductSlug).available);
}

// This test program's own architecture: the x86-64 and the arm64 build each pick their package.
TEST (ReleaseFeed, TheLinuxBuildPicksTheDebianPackageOfItsArchitecture)
{
#if defined(__aarch64__)
    // The key is fixed at compile time, so one run covers one architecture, and the other package
    // is checked by running the test built for it.
    const char* key = "linux_deb_arm64";
#else
    const char* key = "linux_deb";
#endif
    const auto feed = releaseFeed();
    ASSERT_TRUE (feed.has_value()) << feedFilePath();
    // No candidates are passed, so the choice comes from the build's own defaults instead of the
    // table above.
    const auto result = evaluateFeed ("0.0.0", *feed, crvd::kProductSlug);
    ASSERT_TRUE (result.available);
    // The complete link is compared with the one stored under the key, so a right file name taken
    // from another place in the feed would still fail.
    EXPECT_EQ (result.downloadUrl, linkFor (*feed, key));
}
