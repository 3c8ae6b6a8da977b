// isAcceptableWebUrl on arbitrary bytes. Besides not crashing, an accepted address must have the
// shape the rules promise, and the path, which the rules leave alone, must not change the answer.
#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "framework/update/WebUrl.h"

#include <algorithm>
#include <string>

namespace fuzztargets
{
namespace
{
bool startsWithIgnoringCase (std::string_view text, std::string_view lowerCasePrefix)
{
    if (text.size() < lowerCasePrefix.size())
        return false;
    for (std::size_t i = 0; i < lowerCasePrefix.size(); ++i)
    {
        auto c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char> (c - 'A' + 'a');
        if (c != lowerCasePrefix[i])
            return false;
    }
    return true;
}
} // namespace

int webUrl (const std::uint8_t* data, std::size_t size)
{
    const auto url = asText (data, size);
    const bool accepted = qlk::update::isAcceptableWebUrl (url);

    // A control byte or a space appended to any address makes it unacceptable.
    require (! qlk::update::isAcceptableWebUrl (std::string (url) + ' '), "a space anywhere fails");
    require (! qlk::update::isAcceptableWebUrl (std::string (url) + '\x7F'), "a DEL byte anywhere fails");

    // A path appended after the authority is not examined beyond its bytes.
    require (qlk::update::isAcceptableWebUrl (std::string (url) + "/a@b\xC3\xA9") == accepted,
             "a path with an at sign and non-ASCII bytes changes nothing");

    if (! accepted)
        return 0;

    const auto schemeLength = startsWithIgnoringCase (url, "https://")  ? 8u
                              : startsWithIgnoringCase (url, "http://") ? 7u
                                                                        : 0u;
    require (schemeLength != 0, "an accepted address is http or https");
    require (std::none_of (url.begin(), url.end(),
                           [] (char c) { return static_cast<unsigned char> (c) <= 0x20 || c == '\x7F'; }),
             "an accepted address has no space or control byte");

    const auto rest = url.substr (schemeLength);
    const auto authority = rest.substr (0, rest.find_first_of ("/?#"));
    require (! authority.empty(), "an accepted address has an authority");
    require (authority.find_first_of ("@\\") == std::string_view::npos,
             "an accepted authority has no user information");
    require (std::none_of (authority.begin(), authority.end(),
                           [] (char c) { return static_cast<unsigned char> (c) >= 0x80; }),
             "an accepted authority is ASCII");
    return 0;
}
} // namespace fuzztargets
