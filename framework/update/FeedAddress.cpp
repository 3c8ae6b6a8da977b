/*
 * Joins a base address and a product slug into a feed address, refusing a bad slug first because
 * it enters the path unescaped.
 */
#include "FeedAddress.h"

#include <algorithm>

namespace qlk::update
{
namespace
{
constexpr std::size_t kMaxSlugBytes = 64;

bool isSlugByte (char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'; }
} // namespace

bool isValidProductSlug (std::string_view slug) noexcept
{
    return ! slug.empty() && slug.size() <= kMaxSlugBytes && std::all_of (slug.begin(), slug.end(), isSlugByte);
}

std::string buildFeedUrl (std::string_view baseAddress, std::string_view productSlug)
{
    if (! isValidProductSlug (productSlug))
        return {};

    // Strips every trailing slash so that the join has exactly one: "base//" and "base" give the
    // same result.
    while (! baseAddress.empty() && baseAddress.back() == '/')
        baseAddress.remove_suffix (1);

    std::string url (baseAddress);
    url.append ("/feeds/").append (productSlug).append ("/versions.json");
    return url;
}
} // namespace qlk::update
