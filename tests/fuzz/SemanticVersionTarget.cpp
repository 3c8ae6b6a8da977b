// parseSemanticVersion and compare on arbitrary text: up to three versions, one per line. Whatever
// parses must read back the same when written out again, and precedence must be an order.
#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "framework/update/SemanticVersion.h"

#include <optional>
#include <string>
#include <vector>

namespace fuzztargets
{
namespace
{
std::string written (const qlk::update::SemanticVersion& v)
{
    auto text = std::to_string (v.major) + "." + std::to_string (v.minor) + "." + std::to_string (v.patch);
    for (std::size_t i = 0; i < v.prerelease.size(); ++i)
        text += (i == 0 ? "-" : ".") + v.prerelease[i];
    return text;
}

bool samePrecedenceFields (const qlk::update::SemanticVersion& a, const qlk::update::SemanticVersion& b)
{
    return a.major == b.major && a.minor == b.minor && a.patch == b.patch && a.prerelease == b.prerelease;
}
} // namespace

int semanticVersion (const std::uint8_t* data, std::size_t size)
{
    const auto text = asText (data, size);

    std::vector<qlk::update::SemanticVersion> versions;
    std::size_t start = 0;
    for (int line = 0; line < 3 && start <= text.size(); ++line)
    {
        const auto end = std::min (text.find ('\n', start), text.size());
        const auto piece = text.substr (start, end - start);
        start = end + 1;

        const auto parsed = qlk::update::parseSemanticVersion (piece);
        if (! parsed)
            continue;

        require (piece.find (' ') == std::string_view::npos, "a version with a space is rejected");
        require (qlk::update::splitOnDots (piece.substr (0, piece.find_first_of ("-+"))).size() == 3,
                 "a version has exactly three core numbers");

        // Build metadata is dropped: the version written back without it parses to the same fields.
        const auto again = qlk::update::parseSemanticVersion (written (*parsed));
        require (again && samePrecedenceFields (*again, *parsed), "a version reads back the same once written");
        require (parsed->compare (*parsed) == 0 && again->compare (*parsed) == 0, "a version equals itself");
        versions.push_back (*parsed);
    }

    for (const auto& a : versions)
        for (const auto& b : versions)
        {
            require (a.compare (b) == -b.compare (a), "precedence is antisymmetric");
            require ((a.compare (b) == 0) == samePrecedenceFields (a, b), "equal precedence means equal fields");
            for (const auto& c : versions)
                if (a.compare (b) <= 0 && b.compare (c) <= 0)
                    require (a.compare (c) <= 0, "precedence is transitive");
        }
    return 0;
}
} // namespace fuzztargets
