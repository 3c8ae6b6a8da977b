#pragma once

#include <emmintrin.h>

// The lane operations in SSE2, which every x86-64 processor has: a register of four floats and
// one of four 32-bit integers, and every operation the two-lane chain performs on them. The chain
// names only these, so that another instruction set comes in as another header of the same
// functions (LaneOps.h picks one). Each arithmetic operation is one correctly rounded IEEE-754
// operation per lane; the comparisons give all bits set where they hold.
namespace crvd::chain::lanes
{
// __m128 itself, less its may-alias attribute, which GCC drops (with a warning) where the type is
// a template argument, as the stages' kernels take it; nothing here reaches floats through it.
typedef float Floats __attribute__ ((vector_size (16)));
using Ints = __m128i;

inline Floats splat (float a) noexcept { return _mm_set1_ps (a); }
inline Floats pair (float a, float b) noexcept { return _mm_unpacklo_ps (_mm_set_ss (a), _mm_set_ss (b)); }
inline Floats packed (float a, float b, float c, float d) noexcept { return _mm_setr_ps (a, b, c, d); }
inline Floats zeroFloats() noexcept { return _mm_setzero_ps(); }
inline Ints splatInts (int a) noexcept { return _mm_set1_epi32 (a); }
inline Ints pairInts (int a, int b) noexcept { return _mm_setr_epi32 (a, b, 0, 0); }
inline Ints zeroInts() noexcept { return _mm_setzero_si128(); }

inline float lane0 (Floats v) noexcept { return _mm_cvtss_f32 (v); }
inline float lane1 (Floats v) noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1))); }
inline int lane0 (Ints v) noexcept { return _mm_cvtsi128_si32 (v); }
inline int lane1 (Ints v) noexcept { return _mm_cvtsi128_si32 (_mm_srli_si128 (v, 4)); }
inline Floats asFloats (Ints v) noexcept { return _mm_castsi128_ps (v); }
inline Ints asInts (Floats v) noexcept { return _mm_castps_si128 (v); }
inline Floats toFloats (Ints v) noexcept { return _mm_cvtepi32_ps (v); }
inline Ints truncated (Floats v) noexcept { return _mm_cvttps_epi32 (v); }

// Memory: four floats at any address or at a 16-byte boundary, two floats, one float.
inline Floats loadFour (const float* p) noexcept { return _mm_loadu_ps (p); }
inline Floats loadFourAligned (const float* p) noexcept { return _mm_load_ps (p); }
inline Floats loadTwo (const float* p) noexcept
{
    return _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (p));
}
inline void storeFourAligned (float* p, Floats v) noexcept { _mm_store_ps (p, v); }
inline void storeFourAligned (int* p, Ints v) noexcept { _mm_store_si128 (reinterpret_cast<__m128i*> (p), v); }
inline void storeLowerTwo (float* p, Floats v) noexcept { _mm_storel_pi (reinterpret_cast<__m64*> (p), v); }
inline void storeUpperTwo (float* p, Floats v) noexcept { _mm_storeh_pi (reinterpret_cast<__m64*> (p), v); }
inline void storeLane0 (float* p, Floats v) noexcept { _mm_store_ss (p, v); }

inline Floats add (Floats a, Floats b) noexcept { return _mm_add_ps (a, b); }
inline Floats subtract (Floats a, Floats b) noexcept { return _mm_sub_ps (a, b); }
inline Floats multiply (Floats a, Floats b) noexcept { return _mm_mul_ps (a, b); }
inline Floats divide (Floats a, Floats b) noexcept { return _mm_div_ps (a, b); }
inline Ints add (Ints a, Ints b) noexcept { return _mm_add_epi32 (a, b); }
inline Ints subtract (Ints a, Ints b) noexcept { return _mm_sub_epi32 (a, b); }

// a < b ? a : b and a > b ? a : b: b where either is a NaN.
inline Floats minimum (Floats a, Floats b) noexcept { return _mm_min_ps (a, b); }
inline Floats maximum (Floats a, Floats b) noexcept { return _mm_max_ps (a, b); }

inline Floats lessThan (Floats a, Floats b) noexcept { return _mm_cmplt_ps (a, b); }
inline Floats lessOrEqual (Floats a, Floats b) noexcept { return _mm_cmple_ps (a, b); }
inline Floats greaterOrEqual (Floats a, Floats b) noexcept { return _mm_cmpge_ps (a, b); }
inline Floats equal (Floats a, Floats b) noexcept { return _mm_cmpeq_ps (a, b); }
inline Floats notEqual (Floats a, Floats b) noexcept { return _mm_cmpneq_ps (a, b); }
inline Floats isNaN (Floats v) noexcept { return _mm_cmpunord_ps (v, v); }
inline Ints equal (Ints a, Ints b) noexcept { return _mm_cmpeq_epi32 (a, b); }
inline Ints greaterThan (Ints a, Ints b) noexcept { return _mm_cmpgt_epi32 (a, b); }

inline Floats bitAnd (Floats a, Floats b) noexcept { return _mm_and_ps (a, b); }
inline Floats bitOr (Floats a, Floats b) noexcept { return _mm_or_ps (a, b); }
inline Floats clearWhere (Floats mask, Floats v) noexcept { return _mm_andnot_ps (mask, v); }
inline Ints bitAnd (Ints a, Ints b) noexcept { return _mm_and_si128 (a, b); }
inline Ints bitOr (Ints a, Ints b) noexcept { return _mm_or_si128 (a, b); }
inline Ints clearWhere (Ints mask, Ints v) noexcept { return _mm_andnot_si128 (mask, v); }

// The comparison results of the four lanes as bits 0 to 3.
inline int laneBits (Floats mask) noexcept { return _mm_movemask_ps (mask); }
inline int laneBits (Ints mask) noexcept { return laneBits (asFloats (mask)); }

// Rearrangements, lanes named 0 to 3 from the lowest.
inline Floats joinLower (Floats a, Floats b) noexcept { return _mm_movelh_ps (a, b); } // [a0, a1, b0, b1]
inline Floats joinUpper (Floats a, Floats b) noexcept { return _mm_movehl_ps (b, a); } // [a2, a3, b2, b3]
inline Ints joinLower (Ints a, Ints b) noexcept { return asInts (joinLower (asFloats (a), asFloats (b))); }
inline Ints joinUpper (Ints a, Ints b) noexcept { return asInts (joinUpper (asFloats (a), asFloats (b))); }
inline Floats interleaveLower (Floats a, Floats b) noexcept { return _mm_unpacklo_ps (a, b); } // [a0, b0, a1, b1]
inline Floats interleaveUpper (Floats a, Floats b) noexcept { return _mm_unpackhi_ps (a, b); } // [a2, b2, a3, b3]
inline Floats swapHalves (Floats v) noexcept { return _mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 0, 3, 2)); }
inline Floats swapMiddle (Floats v) noexcept
{
    return _mm_shuffle_ps (v, v, _MM_SHUFFLE (3, 1, 2, 0));
} // [v0, v2, v1, v3]
inline Floats broadcastLane1 (Floats v) noexcept { return _mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1)); }
inline Floats withLane0Of (Floats v, Floats from) noexcept { return _mm_move_ss (v, from); } // [from0, v1, v2, v3]
} // namespace crvd::chain::lanes
