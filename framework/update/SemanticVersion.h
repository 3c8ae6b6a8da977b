#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlk::update
{
// A version under Semantic Versioning 2.0.0. Build metadata is validated by the parser and then
// dropped, since it never takes part in precedence.
struct SemanticVersion
{
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::vector<std::string> prerelease;

    // -1, 0 or 1 when this version has lower, equal or higher precedence than the other.
    int compare (const SemanticVersion& other) const noexcept;
};

// The text cut at every "."; empty pieces are kept, so an empty text gives one empty piece.
std::vector<std::string> splitOnDots (std::string_view text);

// Strict: no leading "v", no surrounding spaces, exactly three core numbers of at most 18 digits.
std::optional<SemanticVersion> parseSemanticVersion (std::string_view text);
} // namespace qlk::update
