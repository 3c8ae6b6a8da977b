#pragma once

#include "framework/state/StateBlock.h"

#include <cstdint>
#include <string>

namespace statetest
{
// A state block around the given text: magic, the text's length (or the one given), the text, a zero.
inline std::string block (const std::string& text, std::int64_t declaredLength = -1)
{
    const auto length = static_cast<std::uint32_t> (declaredLength < 0 ? static_cast<std::int64_t> (text.size())
                                                                       : declaredLength);
    std::string bytes = "VC2!";
    for (int i = 0; i < 4; ++i)
        bytes.push_back (static_cast<char> (length >> (8 * i)));
    return bytes + text + '\0';
}

// The state reader over such bytes.
inline qlk::state::StateReading read (const std::string& bytes)
{
    return qlk::state::readStateBlock (bytes.data(), bytes.size());
}

// Text repeated `times` times.
inline std::string repeated (const std::string& text, std::size_t times)
{
    std::string out;
    out.reserve (text.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

inline const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";
} // namespace statetest
