#pragma once

#include <algorithm>

namespace crvd
{
// What the stages' kernels need beyond + - * / of the values they compute with, so that one
// kernel serves a float and a register of lanes (LaneOps.h gives the lanes' form). The operations
// are those each chain has always performed: for floats std::min and std::max.
template <typename Value>
struct StageValues;

template <>
struct StageValues<float>
{
    static float limited (float v, float low, float high) noexcept { return std::min (std::max (v, low), high); }

    // within ? a : b, where within says whether v lies in low..high.
    static float ifWithin (float v, float low, float high, float a, float b) noexcept
    {
        return v < low || v > high ? b : a;
    }
};

} // namespace crvd
