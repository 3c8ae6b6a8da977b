#include "JuceUpdateFetcher.h"

#include <juce_core/juce_core.h>

namespace crvd
{
std::optional<std::string> JuceUpdateFetcher::fetch (const std::string& url)
{
    try
    {
        int statusCode = 0;
        // Without a body the request is a GET. A redirect comes back with its own 3xx status.
        const auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                 .withConnectionTimeoutMs (kConnectionTimeoutMs)
                                 .withStatusCode (&statusCode)
                                 .withNumRedirectsToFollow (0);

        auto stream = juce::URL (juce::String::fromUTF8 (url.data(), static_cast<int> (url.size())))
                          .createInputStream (options);
        if (stream == nullptr || statusCode != 200)
            return std::nullopt;

        // A longer body is cut here; the feed reader rejects it by its own, smaller limit.
        juce::MemoryBlock body;
        stream->readIntoMemoryBlock (body, kMaxBodyBytes);
        if (body.isEmpty())
            return std::string();
        return std::string (static_cast<const char*> (body.getData()), body.getSize());
    }
    catch (...)
    {
        return std::nullopt;
    }
}
} // namespace crvd
