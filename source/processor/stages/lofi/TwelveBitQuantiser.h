#pragma once

#include "source/processor/stages/StageValues.h"

namespace crvd
{
// The 12-bit stage's two halves, for a float or a register of lanes: the position whose
// truncation toward zero is the code, and the level of a code (converted to float).
template <typename Value>
inline Value twelveBitPosition (Value y) noexcept
{
    return StageValues<Value>::limited ((0.5f * y + 0.5f) * 4095.0f, 0.0f, 4095.0f);
}

template <typename Value>
constexpr Value twelveBitLevel (Value code) noexcept
{
    return code / 4095.0f * 2.0f - 1.0f;
}

namespace detail
{
// Every 12-bit code's level, computed once at compile time: the audio path looks the level up
// instead of dividing.
struct Quantise12Levels
{
    float level[4096] {};

    constexpr Quantise12Levels()
    {
        for (int q = 0; q < 4096; ++q)
            level[q] = twelveBitLevel (static_cast<float> (q));
    }
};

inline constexpr Quantise12Levels kQuantise12Levels {};
} // namespace detail

// Requantisation to 12 bits over -1..+1. Truncation maps 0 to -1/4095, a small negative offset.
inline float quantise12 (float y) noexcept
{
    return detail::kQuantise12Levels.level[static_cast<int> (twelveBitPosition (y))];
}
} // namespace crvd
