/*
 * Parses and orders Semantic Versioning texts. The parser works from the right: it checks and
 * drops build metadata, sets the pre-release part aside, and requires three core numbers in what
 * remains. Comparison relies on the form the parser enforces, above all on numeric identifiers
 * having no leading zeros.
 */
#include "SemanticVersion.h"

#include <algorithm>

namespace qlk::update
{
namespace
{
// Eighteen digits reach at most 10^18 - 1, which fits in 64 bits, so parseCoreNumber cannot
// overflow.
constexpr std::size_t kMaxCoreDigits = 18;

bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }

bool isIdentifierByte (char c) noexcept
{
    return isDigit (c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
}

bool isAllDigits (std::string_view text) noexcept
{
    return ! text.empty() && std::all_of (text.begin(), text.end(), isDigit);
}

bool isIdentifier (std::string_view text) noexcept
{
    return ! text.empty() && std::all_of (text.begin(), text.end(), isIdentifierByte);
}

bool hasLeadingZero (std::string_view digits) noexcept { return digits.size() > 1 && digits.front() == '0'; }

std::optional<std::uint64_t> parseCoreNumber (std::string_view piece) noexcept
{
    if (! isAllDigits (piece) || piece.size() > kMaxCoreDigits || hasLeadingZero (piece))
        return std::nullopt;

    std::uint64_t value = 0;
    for (const char c : piece)
        value = value * 10 + static_cast<std::uint64_t> (c - '0');
    return value;
}

// Only purely numeric identifiers are barred from leading zeros: "01" is refused, while "0" and
// "01a" pass.
bool isPrereleaseIdentifier (std::string_view identifier) noexcept
{
    if (isAllDigits (identifier))
        return ! hasLeadingZero (identifier);
    return isIdentifier (identifier);
}

template <typename T>
int sign (const T& a, const T& b) noexcept
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareIdentifiers (const std::string& a, const std::string& b) noexcept
{
    const bool aNumeric = isAllDigits (a);
    const bool bNumeric = isAllDigits (b);

    // Numeric identifiers have no leading zeros and no length limit: the longer is the larger.
    if (aNumeric && bNumeric)
        return a.size() != b.size() ? sign (a.size(), b.size()) : sign (a.compare (b), 0);
    // A numeric identifier ranks below one with a letter or hyphen, so 1.0.0-1 comes before
    // 1.0.0-a.
    if (aNumeric != bNumeric)
        return aNumeric ? -1 : 1;
    // Byte order puts capitals first, so "RC" ranks below "beta".
    return sign (a.compare (b), 0);
}
} // namespace

int SemanticVersion::compare (const SemanticVersion& other) const noexcept
{
    if (major != other.major)
        return sign (major, other.major);
    if (minor != other.minor)
        return sign (minor, other.minor);
    if (patch != other.patch)
        return sign (patch, other.patch);

    // A release outranks any of its pre-releases.
    if (prerelease.empty() || other.prerelease.empty())
        return sign (prerelease.empty(), other.prerelease.empty());

    // The first difference decides, so alpha.2 is below alpha.10. If the shared part is equal, the
    // longer list wins: alpha is below alpha.1.
    const auto shared = std::min (prerelease.size(), other.prerelease.size());
    for (std::size_t i = 0; i < shared; ++i)
        if (const int order = compareIdentifiers (prerelease[i], other.prerelease[i]); order != 0)
            return order;

    return sign (prerelease.size(), other.prerelease.size());
}

std::vector<std::string> splitOnDots (std::string_view text)
{
    std::vector<std::string> pieces;
    for (;;)
    {
        // Without a further dot, substr takes the whole rest, so the last piece is stored before
        // returning.
        const auto dot = text.find ('.');
        pieces.emplace_back (text.substr (0, dot));
        if (dot == std::string_view::npos)
            return pieces;
        text.remove_prefix (dot + 1);
    }
}

std::optional<SemanticVersion> parseSemanticVersion (std::string_view text)
{
    if (text.empty())
        return std::nullopt;

    // Must come before the search for "-", because metadata may hold hyphens: 1.0.0+a-b has no
    // pre-release.
    if (const auto plus = text.find ('+'); plus != std::string_view::npos)
    {
        for (const auto& piece : splitOnDots (text.substr (plus + 1)))
            if (! isIdentifier (piece))
                return std::nullopt;
        text = text.substr (0, plus);
    }

    std::optional<std::string_view> prereleaseText;
    // Only the first hyphen separates; later ones belong to the identifiers, as in 1.0.0-x-y.
    if (const auto dash = text.find ('-'); dash != std::string_view::npos)
    {
        prereleaseText = text.substr (dash + 1);
        if (prereleaseText->empty())
            return std::nullopt;
        text = text.substr (0, dash);
    }

    // Empty pieces count here, so "1..2" has three pieces and is refused by parseCoreNumber
    // instead.
    const auto core = splitOnDots (text);
    if (core.size() != 3)
        return std::nullopt;

    SemanticVersion version;
    std::uint64_t* const numbers[] = { &version.major, &version.minor, &version.patch };
    for (std::size_t i = 0; i < core.size(); ++i)
    {
        const auto number = parseCoreNumber (core[i]);
        if (! number)
            return std::nullopt;
        *numbers[i] = *number;
    }

    if (prereleaseText)
    {
        version.prerelease = splitOnDots (*prereleaseText);
        if (! std::all_of (version.prerelease.begin(), version.prerelease.end(),
                           [] (const std::string& identifier) { return isPrereleaseIdentifier (identifier); }))
            return std::nullopt;
    }

    return version;
}
} // namespace qlk::update
