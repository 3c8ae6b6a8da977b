#pragma once

#include <optional>
#include <string>

namespace qlk::update
{
// Performs the one request of an update check. Implementations report every failure as an
// empty result and never throw.
class IUpdateFetcher
{
public:
    virtual ~IUpdateFetcher() = default;

    // The complete response body when the request succeeded with HTTP status 200; nothing otherwise.
    virtual std::optional<std::string> fetch (const std::string& url) = 0;
};
} // namespace qlk::update
