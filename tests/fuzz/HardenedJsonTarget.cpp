// parseHardened on arbitrary bytes with the feed's limits. Whatever it accepts must honour the
// limits it promises, and must survive a round trip through the library's own writer.
#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "framework/json/HardenedJson.h"

#include <string>
#include <vector>

namespace fuzztargets
{
namespace
{
constexpr std::size_t kMaxBytes = 16384;
constexpr int kMaxDepth = 8;

// The most containers around any value of the document: its root is at 0.
int deepestValue (const nlohmann::json& value, int depth = 0)
{
    int deepest = depth;
    if (value.is_structured())
        for (const auto& member : value)
            deepest = std::max (deepest, deepestValue (member, depth + 1));
    return deepest;
}
} // namespace

int hardenedJson (const std::uint8_t* data, std::size_t size)
{
    const auto bytes = asText (data, size);
    const auto parsed = qlk::json::parseHardened (bytes, kMaxBytes, kMaxDepth);
    if (parsed.is_discarded())
        return 0;

    require (! bytes.empty() && bytes.size() <= kMaxBytes, "only inputs within the byte limit are accepted");
    require (bytes.find ('\0') == std::string_view::npos, "an input with a NUL byte is rejected");
    require (bytes.substr (0, 3) != std::string_view ("\xEF\xBB\xBF", 3),
             "an input with a byte-order mark is rejected");
    require (deepestValue (parsed) <= kMaxDepth, "no value sits deeper than the depth limit");

    // Every string the parser let through is valid UTF-8, so the strict writer must not fail, and
    // what it writes must read back as the same value (a repeated key would have been lost here).
    std::string written;
    try
    {
        written = parsed.dump (-1, ' ', false, nlohmann::json::error_handler_t::strict);
    }
    catch (const nlohmann::json::exception&)
    {
        require (false, "an accepted document can be written back");
    }
    const auto reparsed = qlk::json::parseHardened (written, written.size(), kMaxDepth);
    require (reparsed == parsed, "an accepted document reads back unchanged after writing");

    if (parsed.is_object())
    {
        std::vector<std::string_view> ownKeys;
        for (const auto& member : parsed.items())
            ownKeys.emplace_back (member.key());
        require (qlk::json::detail::hasOnlyAllowedKeys (parsed, ownKeys.data(), ownKeys.data() + ownKeys.size()),
                 "an object passes the list of its own keys");
        require (parsed.empty() == qlk::json::hasOnlyAllowedKeys (parsed, {}),
                 "only an empty object passes an empty key list");
    }
    else
    {
        require (! qlk::json::hasOnlyAllowedKeys (parsed, { "sku" }), "a value that is not an object never passes");
    }
    return 0;
}
} // namespace fuzztargets
