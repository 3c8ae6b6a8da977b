#pragma once

#include <arm_neon.h>

#include <cstdint>

// The lane operations in NEON (Advanced SIMD), which every arm64 processor has: the functions of
// LaneOpsSse2.h, each giving the bits its SSE2 form gives, so that the chain built on them gives
// the same output on both. Arithmetic is one correctly rounded IEEE-754 operation per lane on
// both; where NEON's own instruction differs at NaNs or out of range (minimum, maximum, truncation
// to integers), the SSE2 rule is built from comparisons.
namespace crvd::chain::lanes
{
using Floats = float32x4_t;
using Ints = int32x4_t;

namespace neon
{
inline uint32x4_t bits (Floats v) noexcept { return vreinterpretq_u32_f32 (v); }
inline Floats fromBits (uint32x4_t v) noexcept { return vreinterpretq_f32_u32 (v); }
} // namespace neon

inline Floats splat (float a) noexcept { return vdupq_n_f32 (a); }
inline Floats pair (float a, float b) noexcept { return Floats { a, b, 0.0f, 0.0f }; }
inline Floats packed (float a, float b, float c, float d) noexcept { return Floats { a, b, c, d }; }
inline Floats zeroFloats() noexcept { return vdupq_n_f32 (0.0f); }
inline Ints splatInts (int a) noexcept { return vdupq_n_s32 (a); }
inline Ints pairInts (int a, int b) noexcept { return Ints { a, b, 0, 0 }; }
inline Ints zeroInts() noexcept { return vdupq_n_s32 (0); }

inline float lane0 (Floats v) noexcept { return vgetq_lane_f32 (v, 0); }
inline float lane1 (Floats v) noexcept { return vgetq_lane_f32 (v, 1); }
inline int lane0 (Ints v) noexcept { return vgetq_lane_s32 (v, 0); }
inline int lane1 (Ints v) noexcept { return vgetq_lane_s32 (v, 1); }
inline Floats asFloats (Ints v) noexcept { return vreinterpretq_f32_s32 (v); }
inline Ints asInts (Floats v) noexcept { return vreinterpretq_s32_f32 (v); }
inline Floats toFloats (Ints v) noexcept { return vcvtq_f32_s32 (v); }

// Toward zero; a NaN or a value outside the 32-bit range gives the lowest integer, as in SSE2
// (NEON's own conversion saturates and gives 0 for a NaN).
inline Ints truncated (Floats v) noexcept
{
    const uint32x4_t inRange = vandq_u32 (vcgeq_f32 (v, vdupq_n_f32 (-2147483648.0f)),
                                          vcltq_f32 (v, vdupq_n_f32 (2147483648.0f)));
    return vbslq_s32 (inRange, vcvtq_s32_f32 (v), vdupq_n_s32 (INT32_MIN));
}

inline Floats loadFour (const float* p) noexcept { return vld1q_f32 (p); }
inline Floats loadFourAligned (const float* p) noexcept { return vld1q_f32 (p); }
inline Floats loadTwo (const float* p) noexcept { return vcombine_f32 (vld1_f32 (p), vdup_n_f32 (0.0f)); }
inline void storeFourAligned (float* p, Floats v) noexcept { vst1q_f32 (p, v); }
inline void storeFourAligned (int* p, Ints v) noexcept { vst1q_s32 (p, v); }
inline void storeLowerTwo (float* p, Floats v) noexcept { vst1_f32 (p, vget_low_f32 (v)); }
inline void storeUpperTwo (float* p, Floats v) noexcept { vst1_f32 (p, vget_high_f32 (v)); }
inline void storeLane0 (float* p, Floats v) noexcept { vst1q_lane_f32 (p, v, 0); }

inline Floats add (Floats a, Floats b) noexcept { return vaddq_f32 (a, b); }
inline Floats subtract (Floats a, Floats b) noexcept { return vsubq_f32 (a, b); }
inline Floats multiply (Floats a, Floats b) noexcept { return vmulq_f32 (a, b); }
inline Floats divide (Floats a, Floats b) noexcept { return vdivq_f32 (a, b); }
inline Ints add (Ints a, Ints b) noexcept { return vaddq_s32 (a, b); }
inline Ints subtract (Ints a, Ints b) noexcept { return vsubq_s32 (a, b); }

// a < b ? a : b and a > b ? a : b: b where either is a NaN, and b of two zeros, as in SSE2.
inline Floats minimum (Floats a, Floats b) noexcept { return vbslq_f32 (vcltq_f32 (a, b), a, b); }
inline Floats maximum (Floats a, Floats b) noexcept { return vbslq_f32 (vcgtq_f32 (a, b), a, b); }

inline Floats lessThan (Floats a, Floats b) noexcept { return neon::fromBits (vcltq_f32 (a, b)); }
inline Floats lessOrEqual (Floats a, Floats b) noexcept { return neon::fromBits (vcleq_f32 (a, b)); }
inline Floats greaterOrEqual (Floats a, Floats b) noexcept { return neon::fromBits (vcgeq_f32 (a, b)); }
inline Floats equal (Floats a, Floats b) noexcept { return neon::fromBits (vceqq_f32 (a, b)); }
// Unordered or unequal, as SSE2's: true where either is a NaN.
inline Floats notEqual (Floats a, Floats b) noexcept { return neon::fromBits (vmvnq_u32 (vceqq_f32 (a, b))); }
inline Floats isNaN (Floats v) noexcept { return neon::fromBits (vmvnq_u32 (vceqq_f32 (v, v))); }
inline Ints equal (Ints a, Ints b) noexcept { return vreinterpretq_s32_u32 (vceqq_s32 (a, b)); }
inline Ints greaterThan (Ints a, Ints b) noexcept { return vreinterpretq_s32_u32 (vcgtq_s32 (a, b)); }

inline Floats bitAnd (Floats a, Floats b) noexcept
{
    return neon::fromBits (vandq_u32 (neon::bits (a), neon::bits (b)));
}
inline Floats bitOr (Floats a, Floats b) noexcept
{
    return neon::fromBits (vorrq_u32 (neon::bits (a), neon::bits (b)));
}
inline Floats clearWhere (Floats mask, Floats v) noexcept
{
    return neon::fromBits (vbicq_u32 (neon::bits (v), neon::bits (mask)));
}
inline Ints bitAnd (Ints a, Ints b) noexcept { return vandq_s32 (a, b); }
inline Ints bitOr (Ints a, Ints b) noexcept { return vorrq_s32 (a, b); }
inline Ints clearWhere (Ints mask, Ints v) noexcept { return vbicq_s32 (v, mask); }

// The sign bits of the four lanes as bits 0 to 3.
inline int laneBits (Floats mask) noexcept
{
    const int32x4_t positions { 0, 1, 2, 3 };
    return static_cast<int> (vaddvq_u32 (vshlq_u32 (vshrq_n_u32 (neon::bits (mask), 31), positions)));
}
inline int laneBits (Ints mask) noexcept { return laneBits (asFloats (mask)); }

inline Floats joinLower (Floats a, Floats b) noexcept
{
    return vcombine_f32 (vget_low_f32 (a), vget_low_f32 (b));
} // [a0, a1, b0, b1]
inline Floats joinUpper (Floats a, Floats b) noexcept
{
    return vcombine_f32 (vget_high_f32 (a), vget_high_f32 (b));
} // [a2, a3, b2, b3]
inline Ints joinLower (Ints a, Ints b) noexcept { return asInts (joinLower (asFloats (a), asFloats (b))); }
inline Ints joinUpper (Ints a, Ints b) noexcept { return asInts (joinUpper (asFloats (a), asFloats (b))); }
inline Floats interleaveLower (Floats a, Floats b) noexcept { return vzip1q_f32 (a, b); } // [a0, b0, a1, b1]
inline Floats interleaveUpper (Floats a, Floats b) noexcept { return vzip2q_f32 (a, b); } // [a2, b2, a3, b3]
inline Floats swapHalves (Floats v) noexcept { return vextq_f32 (v, v, 2); }
inline Floats swapMiddle (Floats v) noexcept
{
    return vcopyq_laneq_f32 (vcopyq_laneq_f32 (v, 1, v, 2), 2, v, 1);
} // [v0, v2, v1, v3]
inline Floats broadcastLane1 (Floats v) noexcept { return vdupq_laneq_f32 (v, 1); }
inline Floats withLane0Of (Floats v, Floats from) noexcept
{
    return vcopyq_laneq_f32 (v, 0, from, 0);
} // [from0, v1, v2, v3]
} // namespace crvd::chain::lanes
