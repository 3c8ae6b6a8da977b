#pragma once

#include "framework/update/IUpdateFetcher.h"

namespace crvd
{
// One plain GET through JUCE's URL streams: no extra headers, no redirects, status 200 only, at
// most kMaxBodyBytes of body.
class JuceUpdateFetcher : public qlk::update::IUpdateFetcher
{
public:
    static constexpr int kConnectionTimeoutMs = 2500;
    static constexpr int kMaxBodyBytes = 65536;

    std::optional<std::string> fetch (const std::string& url) override;
};
} // namespace crvd
