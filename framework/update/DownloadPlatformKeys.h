#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace qlk::update
{
// The download keys a feed may carry. The position of a key is how a build names the downloads
// it can use.
inline constexpr std::array<std::string_view, 9> kDownloadPlatformKeys { {
    "mac_x64",
    "mac_arm64",
    "mac_legacy_x64",
    "mac_legacy_arm64",
    "windows",
    "linux_deb",
    "linux_appimage",
    "linux_deb_arm64",
    "linux_appimage_arm64",
} };

// Indexes into kDownloadPlatformKeys, most wanted first.
class DownloadCandidates
{
public:
    constexpr DownloadCandidates (std::initializer_list<std::size_t> candidateIndexes) noexcept
    {
        for (const auto index : candidateIndexes)
            if (count < indexes.size())
                indexes[count++] = index;
    }

    constexpr const std::size_t* begin() const noexcept { return indexes.data(); }
    constexpr const std::size_t* end() const noexcept { return indexes.data() + count; }

private:
    std::array<std::size_t, kDownloadPlatformKeys.size()> indexes {};
    std::size_t count = 0;
};

// The downloads this build can offer, fixed when it is compiled. A platform without an entry
// here is never offered anything.
#if defined(_WIN32) && (defined(_M_X64) || defined(__x86_64__))
inline constexpr DownloadCandidates kBuildDownloadCandidates { 4 };
#elif defined(__linux__) && defined(__x86_64__)
inline constexpr DownloadCandidates kBuildDownloadCandidates { 5, 6 };
#elif defined(__linux__) && defined(__aarch64__)
inline constexpr DownloadCandidates kBuildDownloadCandidates { 7, 8 };
#else
inline constexpr DownloadCandidates kBuildDownloadCandidates {};
#endif
} // namespace qlk::update
