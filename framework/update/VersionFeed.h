#pragma once

#include "DownloadPlatformKeys.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qlk::update
{
inline constexpr std::size_t kMaxFeedBytes = 16384;
inline constexpr int kMaxFeedDepth = 8;

// An accepted feed document. The "mobile" section is validated but not kept.
struct VersionFeed
{
    std::string sku;
    std::string desktopVersion;                                      // verbatim, build metadata included
    std::array<std::string, kDownloadPlatformKeys.size()> downloads; // by key index; empty when absent
};

// Accepts only the exact schema: any unknown key, wrong type, invalid version or unacceptable
// download link rejects the whole document.
std::optional<VersionFeed> parseVersionFeed (std::string_view body, std::string_view expectedSku);
} // namespace qlk::update
