#pragma once

#include <string>
#include <string_view>

namespace qlk::update
{
// 1 to 64 bytes of a-z, 0-9, "-" and "_".
bool isValidProductSlug (std::string_view slug) noexcept;

// The base address without its trailing slashes, then "/feeds/<slug>/versions.json"; empty when
// the slug is not valid.
std::string buildFeedUrl (std::string_view baseAddress, std::string_view productSlug);
} // namespace qlk::update
