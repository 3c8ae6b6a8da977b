/*
 * Tests the decision behind an update offer on feeds built in memory, without fetching or parsing.
 * A feed holds a version, a sku and numbered download slots; evaluateFeed weighs them against the
 * running version, the expected sku and an ordered list of candidate slots. The table passes the
 * candidates explicitly, so its Windows and Linux rows run on any platform. The last test leaves
 * them out and checks the choice compiled into this build.
 */
#include "FeedDocuments.h"
#include "framework/update/UpdateCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using qlk::update::DownloadCandidates;
using qlk::update::evaluateFeed;
using qlk::update::UpdateCheckResult;
using qlk::update::VersionFeed;

// Positions in VersionFeed::downloads, which DownloadCandidates refers to by the same numbers. A
// change to the slot order has to be repeated here and in the plain 7 and 8 of the last test.
constexpr std::size_t kWindows = 4, kLinuxDeb = 5, kLinuxAppImage = 6, kMacX64 = 0;

// Slots that are not listed keep their default, which the tests count on as "no download". An
// index is used as given, so it must name an existing slot.
VersionFeed feedWith (std::string version, std::initializer_list<std::pair<std::size_t, std::string>> links,
                      std::string sku = "corvid")
{
    VersionFeed feed;
    feed.sku = std::move (sku);
    feed.desktopVersion = std::move (version);
    for (const auto& [index, link] : links)
        feed.downloads[index] = link;
    return feed;
}

// A refusal must leave both strings empty as well as the flag false, so no version or link leaks
// out of a rejected feed. `what` names the case in the failure message.
void expectNothing (const UpdateCheckResult& result, const std::string& what)
{
    EXPECT_FALSE (result.available) << what;
    EXPECT_EQ (result.latestVersion, "") << what;
    EXPECT_EQ (result.downloadUrl, "") << what;
}

struct EvaluationCase
{
    const char* name;
    std::string current;
    VersionFeed feed;
    std::string expectedSku;
    // Slots in order of preference; the first one with a link decides.
    DownloadCandidates candidates;
    std::string offeredLink; // empty: nothing is offered
};

TEST (EvaluateFeed, OffersOnlyAStrictlyNewerReleaseWithAUsableLink)
{
    const std::string windows = feeds::windowsLink;
    const DownloadCandidates windowsBuild { kWindows };
    // With both slots filled the .deb is taken. If its link is unusable, as with the ftp address
    // below, nothing is offered: the AppImage steps in only for an empty slot, not for a bad link.
    const DownloadCandidates linuxBuild { kLinuxDeb, kLinuxAppImage };

    // Versions compare by semantic versioning: 1.0.1 is newer than 1.0.1-rc.1, while 1.0.1+build.9
    // equals 1.0.1. A pre-release in the feed is not offered even when its number is higher. An
    // empty expected sku switches the product check off. The mac-only row puts the Windows link in
    // the mac slot, so the slot decides and not the address. Candidate 42 lies outside the slots
    // and is skipped in favour of the next.
    const EvaluationCase cases[] = {
        { "newer patch", "1.0.1", feedWith ("1.0.2", { { kWindows, windows } }), "corvid", windowsBuild, windows },
        { "newer minor", "1.0.1", feedWith ("1.1.0", { { kWindows, windows } }), "corvid", windowsBuild, windows },
        { "build metadata kept", "1.0.1", feedWith ("1.1.0+build.7", { { kWindows, windows } }), "corvid", windowsBuild,
          windows },
        { "newer than a pre-release", "1.0.1-rc.1", feedWith ("1.0.1", { { kWindows, windows } }), "corvid",
          windowsBuild, windows },
        { "equal", "1.0.1", feedWith ("1.0.1", { { kWindows, windows } }), "corvid", windowsBuild, "" },
        { "equal but for build metadata", "1.0.1", feedWith ("1.0.1+build.9", { { kWindows, windows } }), "corvid",
          windowsBuild, "" },
        { "older", "1.0.1", feedWith ("1.0.0", { { kWindows, windows } }), "corvid", windowsBuild, "" },
        { "pre-release", "1.0.1", feedWith ("1.1.0-beta.1", { { kWindows, windows } }), "corvid", windowsBuild, "" },
        { "current version invalid", "v1.0.1", feedWith ("1.0.2", { { kWindows, windows } }), "corvid", windowsBuild,
          "" },
        { "feed version invalid", "1.0.1", feedWith ("1.0", { { kWindows, windows } }), "corvid", windowsBuild, "" },
        { "sku differs", "1.0.1", feedWith ("1.0.2", { { kWindows, windows } }, "other"), "corvid", windowsBuild, "" },
        { "no sku expected", "1.0.1", feedWith ("1.0.2", { { kWindows, windows } }, "other"), "", windowsBuild,
          windows },
        { "windows-only feed on linux", "1.0.1", feedWith ("1.0.2", { { kWindows, windows } }), "corvid", linuxBuild,
          "" },
        { "mac-only feed on windows", "1.0.1", feedWith ("1.0.2", { { kMacX64, windows } }), "corvid", windowsBuild,
          "" },
        { "deb preferred", "1.0.1",
          feedWith ("1.0.2", { { kLinuxDeb, feeds::debLink }, { kLinuxAppImage, feeds::appImageLink } }), "corvid",
          linuxBuild, feeds::debLink },
        { "appimage when there is no deb", "1.0.1", feedWith ("1.0.2", { { kLinuxAppImage, feeds::appImageLink } }),
          "corvid", linuxBuild, feeds::appImageLink },
        { "a bad first link is not replaced", "1.0.1",
          feedWith ("1.0.2", { { kLinuxDeb, "ftp://example.com/c.deb" }, { kLinuxAppImage, feeds::appImageLink } }),
          "corvid", linuxBuild, "" },
        { "no candidates", "1.0.1", feedWith ("1.0.2", { { kWindows, windows } }), "corvid", DownloadCandidates {},
          "" },
        { "candidate out of range", "1.0.1", feedWith ("1.0.2", { { kWindows, windows } }), "corvid",
          DownloadCandidates { 42, kWindows }, windows },
    };

    for (const auto& c : cases)
    {
        const auto result = evaluateFeed (c.current, c.feed, c.expectedSku, c.candidates);
        if (c.offeredLink.empty())
        {
            expectNothing (result, c.name);
            continue;
        }
        EXPECT_TRUE (result.available) << c.name;
        // The version is passed on exactly as the feed spells it, so "1.1.0+build.7" keeps its
        // build part.
        EXPECT_EQ (result.latestVersion, c.feed.desktopVersion) << c.name;
        EXPECT_EQ (result.downloadUrl, c.offeredLink) << c.name;
    }
}

// The build's own candidates: Windows x64 takes "windows" alone, Linux its .deb, then its AppImage.
TEST (EvaluateFeed, ThisBuildTakesItsOwnDownloads)
{
    const auto windowsOnly = feedWith ("1.0.2", { { kWindows, feeds::windowsLink } });
#if defined(_WIN32)
    EXPECT_EQ (evaluateFeed ("1.0.1", windowsOnly, "corvid").downloadUrl, feeds::windowsLink);
#elif defined(__linux__) && (defined(__x86_64__) || defined(__aarch64__))
#if defined(__x86_64__)
    // Slot 7 is the .deb of the other architecture here; in the ARM branch slots 5 and 7 swap
    // roles and the AppImage moves to 8.
    const std::size_t deb = kLinuxDeb, appImage = kLinuxAppImage, otherArchDeb = 7;
#else
    const std::size_t deb = 7, appImage = 8, otherArchDeb = kLinuxDeb;
#endif
    expectNothing (evaluateFeed ("1.0.1", windowsOnly, "corvid"), "windows-only feed");
    // The link itself is usable, so only its slot can be the reason for the refusal.
    expectNothing (evaluateFeed ("1.0.1", feedWith ("1.0.2", { { otherArchDeb, feeds::debLink } }), "corvid"),
                   "the other architecture's package");
    // The .deb slot is empty here, so the second candidate is reached; the next check fills both
    // and expects the .deb.
    EXPECT_EQ (evaluateFeed ("1.0.1", feedWith ("1.0.2", { { appImage, feeds::appImageLink } }), "corvid").downloadUrl,
               feeds::appImageLink);
    EXPECT_EQ (evaluateFeed ("1.0.1",
                             feedWith ("1.0.2", { { deb, feeds::debLink }, { appImage, feeds::appImageLink } }),
                             "corvid")
                   .downloadUrl,
               feeds::debLink);
#else
    GTEST_SKIP() << "this platform has no download candidates";
#endif
}
} // namespace
