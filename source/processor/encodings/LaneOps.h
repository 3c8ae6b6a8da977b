#pragma once

#include "source/processor/stages/StageValues.h"

// The instruction set the two-lane chain is written in, picked for the target: its header gives
// the registers Floats and Ints and the operations on them (LaneOpsSse2.h lists them; LaneOpsNeon.h
// gives the same bits on arm64). Without one the processor runs the per-channel chain.
#if defined(__SSE2__)
#define CRVD_HAS_LANE_CHAIN 1
#include "LaneOpsSse2.h"
#elif defined(__aarch64__)
#define CRVD_HAS_LANE_CHAIN 1
#include "LaneOpsNeon.h"
#else
#define CRVD_HAS_LANE_CHAIN 0
#endif

#if CRVD_HAS_LANE_CHAIN
// What the chain builds from those operations, the same on every instruction set.
namespace crvd::chain::lanes
{
// Lanes as bits of laneBits: lane 0 holds the left channel, lane 1 the right; lanes 2 and 3 a
// second sample, or nothing.
inline constexpr int kLeftLane = 1 << 0;
inline constexpr int kRightLane = 1 << 1;
inline constexpr int kBothChannels = kLeftLane | kRightLane;
inline constexpr int kAllFourLanes = 0b1111;

// Lanes 0 and 1 of a comparison result, as kLeftLane and kRightLane.
inline int anyOfBothLanes (Floats mask) noexcept { return laneBits (mask) & kBothChannels; }
inline int anyOfBothLanes (Ints mask) noexcept { return laneBits (mask) & kBothChannels; }

// mask ? a : b, lane by lane.
inline Floats select (Floats mask, Floats a, Floats b) noexcept
{
    return bitOr (bitAnd (mask, a), clearWhere (mask, b));
}
inline Ints select (Ints mask, Ints a, Ints b) noexcept { return bitOr (bitAnd (mask, a), clearWhere (mask, b)); }

inline Floats absolute (Floats v) noexcept { return bitAnd (v, asFloats (splatInts (0x7fffffff))); }

// All exponent bits set: infinity or NaN.
inline Floats nonFinite (Floats v) noexcept
{
    const Ints exponent = splatInts (0x7f800000);
    return asFloats (equal (bitAnd (asInts (v), exponent), exponent));
}

inline Floats upperHalf (Floats v) noexcept { return joinUpper (v, v); }

inline float laneOf (Floats v, int lane) noexcept
{
    alignas (16) float values[4];
    storeFourAligned (values, v);
    return values[lane];
}
} // namespace crvd::chain::lanes

namespace crvd
{
// The stages' kernels on lanes: the operations the lane chain has always used for them.
template <>
struct StageValues<chain::lanes::Floats>
{
    using Floats = chain::lanes::Floats;

    static Floats limited (Floats v, float low, float high) noexcept
    {
        using namespace chain::lanes;
        return minimum (maximum (v, splat (low)), splat (high));
    }

    static Floats ifWithin (Floats v, float low, float high, Floats a, Floats b) noexcept
    {
        using namespace chain::lanes;
        return select (bitAnd (greaterOrEqual (v, splat (low)), lessOrEqual (v, splat (high))), a, b);
    }
};
} // namespace crvd
#endif
