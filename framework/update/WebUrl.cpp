/*
 * Decides by plain text checks whether a string may be used as a web link. isAcceptableWebUrl()
 * tests the scheme and the control bytes, cuts out the authority and hands it to the bracketed or
 * the host-name check, depending on its first character; both apply the same port rule. The
 * helpers keep no state and allocate nothing, but some rely on their caller having checked the
 * input first.
 */
#include "WebUrl.h"

#include <algorithm>

namespace qlk::update
{
namespace
{
constexpr std::size_t kMaxPortDigits = 5;
constexpr unsigned kMaxPort = 65535;
constexpr unsigned kMaxQuadLabel = 255;

bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }
bool isLetter (char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isHexDigit (char c) noexcept { return isDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isHostByte (char c) noexcept { return isLetter (c) || isDigit (c) || c == '-' || c == '.' || c == '_'; }
bool isAlphanumeric (char c) noexcept { return isLetter (c) || isDigit (c); }

char foldToLower (char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char> (c - 'A' + 'a') : c; }

// Only the text is folded, so a prefix with capitals would never match.
bool startsWithIgnoringCase (std::string_view text, std::string_view lowerCasePrefix) noexcept
{
    if (text.size() < lowerCasePrefix.size())
        return false;
    return std::equal (lowerCasePrefix.begin(), lowerCasePrefix.end(), text.begin(),
                       [] (char expected, char actual) { return foldToLower (actual) == expected; });
}

bool isAllDigits (std::string_view text) noexcept
{
    return ! text.empty() && std::all_of (text.begin(), text.end(), isDigit);
}

// Callers must pass digits only and bound their number: five for a port and three for a quad
// label, so the result cannot overflow.
unsigned decimalValue (std::string_view digits) noexcept
{
    unsigned value = 0;
    for (const char c : digits)
        value = value * 10 + static_cast<unsigned> (c - '0');
    return value;
}

bool isAcceptablePort (std::string_view port) noexcept
{
    // A missing port and a bare trailing colon both arrive as an empty view, so "host:" passes
    // like "host".
    if (port.empty())
        return true;
    // The length is tested before the conversion, which therefore sees at most 99999; "65536"
    // fails only on the last test.
    return port.size() <= kMaxPortDigits && isAllDigits (port) && decimalValue (port) <= kMaxPort;
}

bool isDottedQuad (std::string_view host) noexcept
{
    int labels = 0;
    for (;;)
    {
        const auto dot = host.find ('.');
        const auto label = host.substr (0, dot);
        // An empty label fails isAllDigits(), so "1..2.3" is refused here, as is the fifth label
        // of "1.2.3.4.5"; "1.2.3" runs out with three labels and fails below.
        if (++labels > 4 || label.size() > 3 || ! isAllDigits (label) || decimalValue (label) > kMaxQuadLabel)
            return false;
        if (dot == std::string_view::npos)
            return labels == 4;
        host.remove_prefix (dot + 1);
    }
}

bool isAcceptableBracketedAuthority (std::string_view authority) noexcept
{
    const auto close = authority.find (']');
    if (close == std::string_view::npos)
        return false;

    // The caller has seen '[' at index 0, so close is at least 1. "[::1]:8080" gives the literal
    // "::1" and leaves ":8080" for the port.
    const auto literal = authority.substr (1, close - 1);
    if (literal.empty()
        || ! std::all_of (literal.begin(), literal.end(),
                          [] (char c) { return isHexDigit (c) || c == ':' || c == '.'; }))
        return false;

    const auto afterBracket = authority.substr (close + 1);
    if (afterBracket.empty())
        return true;
    return afterBracket.front() == ':' && isAcceptablePort (afterBracket.substr (1));
}

bool isAcceptableHostAuthority (std::string_view authority) noexcept
{
    const auto colon = authority.find (':');
    const auto host = authority.substr (0, colon);
    const auto port = colon == std::string_view::npos ? std::string_view {} : authority.substr (colon + 1);

    // A second colon means an IPv6 address without brackets, where host and port cannot be told
    // apart.
    if (port.find (':') != std::string_view::npos)
        return false;
    if (host.empty() || ! std::all_of (host.begin(), host.end(), isHostByte)
        || std::none_of (host.begin(), host.end(), isAlphanumeric))
        return false;

    // A host whose last label is all digits can only be an IPv4 address.
    const auto lastDot = host.rfind ('.');
    const auto lastLabel = lastDot == std::string_view::npos ? host : host.substr (lastDot + 1);
    if (isAllDigits (lastLabel) && ! isDottedQuad (host))
        return false;

    return isAcceptablePort (port);
}
} // namespace

bool isAcceptableWebUrl (std::string_view url) noexcept
{
    std::size_t schemeLength = 0;
    if (startsWithIgnoringCase (url, "https://"))
        schemeLength = 8;
    else if (startsWithIgnoringCase (url, "http://"))
        schemeLength = 7;
    else
        return false;

    if (std::any_of (url.begin(), url.end(),
                     [] (char c)
                     {
                         // Plain char may be signed, and bytes from 0x80 up would then be negative
                         // and count as control bytes.
                         const auto byte = static_cast<unsigned char> (c);
                         return byte <= 0x20 || byte == 0x7F;
                     }))
        return false;

    const auto afterScheme = url.substr (schemeLength);
    const auto authority = afterScheme.substr (0, afterScheme.find_first_of ("/?#"));
    // Text before '@' would be user information, not the host, and browsers read a backslash as a
    // slash, so they would end the host elsewhere.
    if (authority.empty() || authority.find_first_of ("@\\") != std::string_view::npos)
        return false;
    if (std::any_of (authority.begin(), authority.end(),
                     [] (char c) { return static_cast<unsigned char> (c) >= 0x80; }))
        return false;

    return authority.front() == '[' ? isAcceptableBracketedAuthority (authority)
                                    : isAcceptableHostAuthority (authority);
}
} // namespace qlk::update
