#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace qlk::json
{
// Parses untrusted UTF-8 bytes. Anything out of the ordinary (empty or larger than maxBytes, a
// byte-order mark, a NUL byte, a syntax error, a comment, trailing content, containers nested
// deeper than maxDepth, a key repeated within one object) yields a discarded value, which fails
// every type test. Never throws.
nlohmann::json parseHardened (std::string_view bytes, std::size_t maxBytes, int maxDepth) noexcept;

namespace detail
{
bool hasOnlyAllowedKeys (const nlohmann::json& value, const std::string_view* firstAllowed,
                         const std::string_view* endAllowed) noexcept;
}

// True when every key of the object is one of the allowed keys, so an empty object always passes.
// A value that is not an object never passes.
inline bool hasOnlyAllowedKeys (const nlohmann::json& value,
                                std::initializer_list<std::string_view> allowedKeys) noexcept
{
    return detail::hasOnlyAllowedKeys (value, allowedKeys.begin(), allowedKeys.end());
}

template <std::size_t N>
bool hasOnlyAllowedKeys (const nlohmann::json& value, const std::array<std::string_view, N>& allowedKeys) noexcept
{
    return detail::hasOnlyAllowedKeys (value, allowedKeys.data(), allowedKeys.data() + N);
}
} // namespace qlk::json
