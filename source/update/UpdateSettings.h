#pragma once

#include <string>
#include <string_view>

namespace crvd
{
inline constexpr std::string_view kProductSlug = "corvid";
inline constexpr std::string_view kProductVersion = JucePlugin_VersionString;

// The feed origin this build checks, set when it is configured (cmake/update-feed.cmake). Empty
// switches the check off.
extern const std::string_view kFeedBaseAddress;

// The base address a worker copies when it is created: kFeedBaseAddress unless replaced. Test
// processes replace it, with nothing or with the address of their own loopback server, so that no
// test ever reaches the feed a build was configured with.
std::string feedBaseAddressForNewWorkers();
void replaceFeedBaseAddressForNewWorkers (std::string_view baseAddress);
} // namespace crvd
