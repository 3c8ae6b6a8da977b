#include "HardenedJson.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace qlk::json
{
namespace
{
nlohmann::json discarded() { return nlohmann::json (nlohmann::json::value_t::discarded); }

bool startsWithByteOrderMark (std::string_view bytes)
{
    return bytes.size() >= 3 && bytes.substr (0, 3) == std::string_view ("\xEF\xBB\xBF", 3);
}
} // namespace

nlohmann::json parseHardened (std::string_view bytes, std::size_t maxBytes, int maxDepth) noexcept
{
    if (bytes.empty() || bytes.size() > maxBytes)
        return discarded();

    // The library itself would skip the mark; a feed that carries one is not what we publish.
    if (startsWithByteOrderMark (bytes))
        return discarded();

    if (bytes.find ('\0') != std::string_view::npos)
        return discarded();

    try
    {
        bool failed = false;
        std::vector<std::set<std::string>> openObjectKeys;

        // Depth counts the containers open around the event; a container's own start and end
        // carry the depth of the place where it stands.
        const auto callback = [&] (int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed)
        {
            using Event = nlohmann::json::parse_event_t;

            if (depth > maxDepth)
            {
                failed = true;
                return false;
            }

            switch (event)
            {
                case Event::object_start: openObjectKeys.emplace_back(); break;
                case Event::object_end:
                    if (! openObjectKeys.empty())
                        openObjectKeys.pop_back();
                    break;
                case Event::key:
                    if (! openObjectKeys.empty() && parsed.is_string())
                        if (! openObjectKeys.back().insert (parsed.get_ref<const std::string&>()).second)
                            failed = true;
                    break;
                case Event::array_start:
                case Event::array_end:
                case Event::value: break;
            }
            return true;
        };

        constexpr bool allowExceptions = false;
        constexpr bool ignoreComments = false;
        // parse() is strict: the whole input must be one value, trailing whitespace aside.
        auto result = nlohmann::json::parse (bytes.data(), bytes.data() + bytes.size(), callback, allowExceptions,
                                             ignoreComments);

        if (failed || result.is_discarded())
            return discarded();
        return result;
    }
    catch (...)
    {
        return discarded();
    }
}

bool detail::hasOnlyAllowedKeys (const nlohmann::json& value, const std::string_view* firstAllowed,
                                 const std::string_view* endAllowed) noexcept
{
    if (! value.is_object())
        return false;

    for (const auto& member : value.items())
    {
        const std::string_view key = member.key();
        if (std::find (firstAllowed, endAllowed, key) == endAllowed)
            return false;
    }
    return true;
}
} // namespace qlk::json
