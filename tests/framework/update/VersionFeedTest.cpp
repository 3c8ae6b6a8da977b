#include "FeedDocuments.h"
#include "framework/update/VersionFeed.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using qlk::update::kDownloadPlatformKeys;
using qlk::update::kMaxFeedBytes;
using qlk::update::parseVersionFeed;
using feeds::document;

TEST (VersionFeed, KeepsSkuVersionAndEachLinkAtItsKeyIndex)
{
    std::string members;
    for (const auto key : kDownloadPlatformKeys)
        members += std::string (members.empty() ? "" : ",") + "\"" + std::string (key) + "\":\"https://example.com/"
                   + std::string (key) + "\"";

    const auto feed = parseVersionFeed (document ("1.1.0+build.7", members, R"("mobile":{"version":"3.0.0"})"),
                                        "corvid");
    ASSERT_TRUE (feed.has_value());
    EXPECT_EQ (feed->sku, "corvid");
    EXPECT_EQ (feed->desktopVersion, "1.1.0+build.7");
    for (std::size_t i = 0; i < kDownloadPlatformKeys.size(); ++i)
        EXPECT_EQ (feed->downloads[i], "https://example.com/" + std::string (kDownloadPlatformKeys[i]));
}

TEST (VersionFeed, AbsentKeysLeaveTheirEntriesEmpty)
{
    const auto feed = parseVersionFeed (document ("1.0.2", R"("mac_x64":"https://example.com/mac.dmg")"), "corvid");
    ASSERT_TRUE (feed.has_value());
    for (std::size_t i = 0; i < kDownloadPlatformKeys.size(); ++i)
        EXPECT_EQ (feed->downloads[i].empty(), kDownloadPlatformKeys[i] != "mac_x64") << kDownloadPlatformKeys[i];
}

struct FeedCase
{
    const char* name;
    std::string body;
};

TEST (VersionFeed, AcceptsTheSchema)
{
    const FeedCase cases[] = {
        { "windows link only", feeds::windowsOnly() },
        { "no downloads at all", document ("1.0.2", "") },
        { "only a mac link", document ("1.0.2", R"("mac_x64":"https://example.com/mac.dmg")") },
        { "a linux link", document ("1.0.2", R"("linux_deb":"https://example.com/c.deb")") },
        { "a pre-release version", document ("1.1.0-beta.1", "") },
        { "an older version", document ("0.9.0", "") },
        { "a mobile section", document ("1.0.2", "", R"("mobile":{"version":"2.0.0-rc.1"})") },
        { "members in another order",
          R"({"desktop":{"downloads":{"windows":"https://example.com/w.exe"},"version":"1.0.2"},"sku":"corvid"})" },
        { "pretty-printed", "{\n  \"sku\": \"corvid\",\n  \"desktop\": {\n    \"version\": \"1.0.2\",\n"
                            "    \"downloads\": { \"windows\": \"https://example.com/w.exe\" }\n  }\n}\n" },
        { "http link with port and query",
          document ("1.0.2", R"("windows":"http://downloads.example.com:8080/get?file=corvid.exe")") },
    };
    for (const auto& c : cases)
        EXPECT_TRUE (parseVersionFeed (c.body, "corvid").has_value()) << c.name << ": " << c.body;
}

TEST (VersionFeed, RejectsAnyDeviationAsAWhole)
{
    const std::string windows = R"("windows":"https://example.com/w.exe")";
    const FeedCase cases[] = {
        { "empty body", "" },
        { "not an object", "[]" },
        { "a string", "\"corvid\"" },
        { "null", "null" },
        { "malformed", R"({"sku":"corvid")" },
        { "extra root key", document ("1.0.2", windows, R"("extra":1)") },
        { "extra desktop key",
          R"({"sku":"corvid","desktop":{"version":"1.0.2","downloads":{)" + windows + R"(},"notes":""}})" },
        { "download key spelled Windows", document ("1.0.2", R"("Windows":"https://example.com/w.exe")") },
        { "download key outside the nine",
          document ("1.0.2", windows + R"(,"windows_arm64":"https://example.com/a.exe")") },
        { "mobile with a second key",
          document ("1.0.2", windows, R"("mobile":{"version":"2.0.0","url":"https://x.com"})") },
        { "mobile without version", document ("1.0.2", windows, R"("mobile":{})") },
        { "mobile version invalid", document ("1.0.2", windows, R"("mobile":{"version":"2.0"})") },
        { "mobile version a number", document ("1.0.2", windows, R"("mobile":{"version":2})") },
        { "mobile not an object", document ("1.0.2", windows, R"("mobile":"2.0.0")") },
        { "mobile null", document ("1.0.2", windows, R"("mobile":null)") },
        { "no sku", R"({"desktop":{"version":"1.0.2","downloads":{)" + windows + "}}}" },
        { "sku a number", R"({"sku":1,"desktop":{"version":"1.0.2","downloads":{)" + windows + "}}}" },
        { "sku empty", document ("1.0.2", windows, "", "") },
        { "sku in another case", document ("1.0.2", windows, "", "Corvid") },
        { "sku of another product", document ("1.0.2", windows, "", "other") },
        { "sku twice", R"({"sku":"corvid","sku":"corvid","desktop":{"version":"1.0.2","downloads":{}}})" },
        { "no desktop", R"({"sku":"corvid"})" },
        { "desktop an array", R"({"sku":"corvid","desktop":[]})" },
        { "no version", R"({"sku":"corvid","desktop":{"downloads":{)" + windows + "}}}" },
        { "version a number", R"({"sku":"corvid","desktop":{"version":102,"downloads":{}}})" },
        { "version with a v", document ("v1.0.2", windows) },
        { "version with two numbers", document ("1.0", windows) },
        { "no downloads", R"({"sku":"corvid","desktop":{"version":"1.0.2"}})" },
        { "downloads an array", R"({"sku":"corvid","desktop":{"version":"1.0.2","downloads":[]}})" },
        { "link a number", document ("1.0.2", R"("windows":1)") },
        { "link null", document ("1.0.2", R"("windows":null)") },
        { "link empty", document ("1.0.2", R"("windows":"")") },
        { "link ftp", document ("1.0.2", R"("windows":"ftp://example.com/w.exe")") },
        { "link with user information", document ("1.0.2", R"("windows":"https://me@example.com/w.exe")") },
        { "link with a space", document ("1.0.2", R"("windows":"https://example.com/my setup.exe")") },
        { "bad link for another platform", document ("1.0.2", windows + R"x(,"mac_x64":"javascript:alert(1)")x") },
        { "byte-order mark", "\xEF\xBB\xBF" + feeds::windowsOnly() },
        { "trailing content", feeds::windowsOnly() + "{}" },
        { "comment", feeds::windowsOnly() + "// latest" },
    };
    for (const auto& c : cases)
        EXPECT_FALSE (parseVersionFeed (c.body, "corvid").has_value()) << c.name << ": " << c.body;
}

TEST (VersionFeed, TheSizeLimitIsInclusive)
{
    const auto body = feeds::windowsOnly();
    const auto exactly = body + std::string (kMaxFeedBytes - body.size(), ' ');
    EXPECT_TRUE (parseVersionFeed (exactly, "corvid").has_value());
    EXPECT_FALSE (parseVersionFeed (exactly + " ", "corvid").has_value());
}

TEST (VersionFeed, TheExpectedSkuMustMatchExactly)
{
    EXPECT_TRUE (parseVersionFeed (feeds::windowsOnly(), "corvid").has_value());
    EXPECT_FALSE (parseVersionFeed (feeds::windowsOnly(), "other").has_value());
    EXPECT_FALSE (parseVersionFeed (feeds::windowsOnly(), "").has_value());
}
} // namespace
