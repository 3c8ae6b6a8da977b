#pragma once

#include <string>

namespace feeds
{
// Feed documents for the tests: a desktop section with the given version and download members
// (a JSON text of members, without the braces), and optional further root members.
inline std::string document (const std::string& version, const std::string& downloads,
                             const std::string& moreRootMembers = {}, const std::string& sku = "corvid")
{
    return R"({"sku":")" + sku + R"(","desktop":{"version":")" + version + R"(","downloads":{)" + downloads + "}}"
           + (moreRootMembers.empty() ? "" : "," + moreRootMembers) + "}";
}

inline const std::string windowsLink = "https://example.com/corvid-setup.exe";
inline const std::string debLink = "https://example.com/corvid_amd64.deb";
inline const std::string appImageLink = "https://example.com/Corvid-x86_64.AppImage";

inline std::string windowsOnly (const std::string& version = "1.0.2")
{
    return document (version, R"("windows":")" + windowsLink + "\"");
}

// One link under every one of the nine keys, so that any build finds its download.
inline const std::string anyPlatformLink = "https://example.com/corvid-1.0.2";

inline std::string everyPlatform (const std::string& version = "1.0.2")
{
    std::string members;
    for (const char* key : { "mac_x64", "mac_arm64", "mac_legacy_x64", "mac_legacy_arm64", "windows", "linux_deb",
                             "linux_appimage", "linux_deb_arm64", "linux_appimage_arm64" })
        members += std::string (members.empty() ? "" : ",") + "\"" + key + "\":\"" + anyPlatformLink + "\"";
    return document (version, members);
}
} // namespace feeds
