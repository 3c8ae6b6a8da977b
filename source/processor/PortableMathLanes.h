#pragma once

#include "PortableMath.h"

#if defined(__SSE2__)
  #include <immintrin.h>
#elif defined(__aarch64__)
  #include <arm_neon.h>
#endif

#if defined(__SSE2__) || defined(__aarch64__)
namespace crvd::portable::lanes
{
// A register of four floats: SSE's, or NEON's on arm64.
  #if defined(__SSE2__)
using Floats = __m128;
  #else
using Floats = float32x4_t;
  #endif
} // namespace crvd::portable::lanes
#endif

#if defined(__SSE2__)
// PortableMath.h's sinCos and exp2 for lanes 0 and 1 of an SSE register at once, widened to the
// two doubles of another: its reductions and polynomials themselves, on a register of doubles,
// so each lane's result is the scalar result's bits. Lanes 2 and 3 of the results are zero.
namespace crvd::portable::lanes
{
namespace detail
{
using namespace crvd::portable::detail;

inline __m128d splat (double v) noexcept { return _mm_set1_pd (v); }

// The integer k that rounding left in t = x + kRoundingShift, as a 64-bit integer per lane.
inline __m128i roundedInteger (__m128d t) noexcept
{
    return _mm_sub_epi64 (_mm_castpd_si128 (t), _mm_set1_epi64x (kRoundingShiftBits));
}

inline __m128d powerOfTwoFrom (__m128d t) noexcept
{
    return _mm_castsi128_pd (_mm_slli_epi64 (_mm_add_epi64 (roundedInteger (t), _mm_set1_epi64x (1023)), 52));
}

// Lanes 0 and 1, rounded to float, in lanes 0 and 1.
inline __m128 narrowed (__m128d v) noexcept { return _mm_cvtpd_ps (v); }
inline __m128d widened (__m128 v) noexcept { return _mm_cvtps_pd (v); }
} // namespace detail

inline void sinCos (__m128 x, __m128& sinOut, __m128& cosOut) noexcept
{
    using namespace detail;
    const auto [t, r] = quarterTurnsOf (widened (x));
    const auto [s, c] = sinAndCosOfReduced (r);

    const __m128i quadrant = roundedInteger (t);
    const __m128i two = _mm_set1_epi64x (2);
    // Odd quadrants swap: the low word's bit 0 copied to both words of each lane, compared.
    const __m128i odd = _mm_and_si128 (quadrant, _mm_set1_epi64x (1));
    const __m128d swap = _mm_castsi128_pd (_mm_cmpeq_epi32 (_mm_shuffle_epi32 (odd, _MM_SHUFFLE (2, 2, 0, 0)), _mm_set1_epi32 (1)));
    const __m128d sinValue = _mm_or_pd (_mm_and_pd (swap, c), _mm_andnot_pd (swap, s));
    const __m128d cosValue = _mm_or_pd (_mm_and_pd (swap, s), _mm_andnot_pd (swap, c));
    // Bit 1 of the quadrant, and of the quadrant plus one, moved to the sign bit: the negations.
    const __m128d sinSign = _mm_castsi128_pd (_mm_slli_epi64 (_mm_and_si128 (quadrant, two), 62));
    const __m128d cosSign = _mm_castsi128_pd (_mm_slli_epi64 (_mm_and_si128 (_mm_add_epi64 (quadrant, _mm_set1_epi64x (1)), two), 62));
    sinOut = narrowed (_mm_xor_pd (sinValue, sinSign));
    cosOut = narrowed (_mm_xor_pd (cosValue, cosSign));
}

inline __m128 exp2 (__m128 x) noexcept
{
    using namespace detail;
    __m128d v = widened (x);
    v = _mm_max_pd (v, splat (kExp2Lowest)); // v > lowest ? v : lowest
    v = _mm_min_pd (v, splat (kExp2Highest)); // v < highest ? v : highest
    const auto [t, r] = powerOfTwoParts (v);
    return narrowed (_mm_mul_pd (expOfReduced (r), powerOfTwoFrom (t)));
}
} // namespace crvd::portable::lanes
#endif

#if defined(__SSE2__) || defined(__aarch64__)
namespace crvd::portable::lanes
{
// sinCos for all four lanes at once, in GCC's generic vectors of four doubles: compiled into
// the lane chain's AVX encoding they take whole AVX registers, elsewhere pairs of SSE2 or NEON
// ones, with the same bits either way. The same reduction and polynomials; the quadrant's choice
// and signs are applied after rounding to float, which gives the same bits (rounding commutes
// with negation), and k = t - kRoundingShift is the quadrant exactly.
// As in PortableMath.h: these vectors are only passed between inline functions.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

typedef double FourDoubles __attribute__ ((vector_size (32)));
typedef float FourFloats __attribute__ ((vector_size (16)));
typedef int FourInts __attribute__ ((vector_size (16)));
typedef long long FourLongs __attribute__ ((vector_size (32)));

inline void sinCosOfFour (Floats x, Floats& sinOut, Floats& cosOut) noexcept
{
    using namespace detail;
    const auto [t, r] = quarterTurnsOf (__builtin_convertvector (static_cast<FourFloats> (x), FourDoubles));
    const auto [s, c] = sinAndCosOfReduced (r);
    const FourInts quadrant = __builtin_convertvector (t - kRoundingShift, FourInts);
    const FourInts sinValue = reinterpret_cast<FourInts> (__builtin_convertvector (s, FourFloats));
    const FourInts cosValue = reinterpret_cast<FourInts> (__builtin_convertvector (c, FourFloats));
    const FourInts swap = (quadrant & 1) != 0;
    const FourInts sinBits = ((swap & cosValue) | (~swap & sinValue)) ^ ((quadrant & 2) << 30);
    const FourInts cosBits = ((swap & sinValue) | (~swap & cosValue)) ^ (((quadrant + 1) & 2) << 30);
    sinOut = reinterpret_cast<Floats> (sinBits);
    cosOut = reinterpret_cast<Floats> (cosBits);
}

// exp2 for all four lanes at once, in generic vectors as sinCosOfFour.
inline Floats exp2OfFour (Floats x) noexcept
{
    using namespace detail;
    const FourDoubles lowest = { kExp2Lowest, kExp2Lowest, kExp2Lowest, kExp2Lowest };
    const FourDoubles highest = { kExp2Highest, kExp2Highest, kExp2Highest, kExp2Highest };
    FourDoubles v = __builtin_convertvector (static_cast<FourFloats> (x), FourDoubles);
    v = v > lowest ? v : lowest;
    v = v < highest ? v : highest;
    const auto [t, r] = powerOfTwoParts (v);
    const FourLongs exponent = reinterpret_cast<FourLongs> (t) - kRoundingShiftBits + 1023;
    return reinterpret_cast<Floats> (__builtin_convertvector (expOfReduced (r) * reinterpret_cast<FourDoubles> (exponent << 52), FourFloats));
}

  #if defined(__aarch64__)
// NEON's two-lane forms are the four-lane ones with lanes 2 and 3 cleared: the same bits in lanes
// 0 and 1, and no second copy of the quadrant and sign handling.
inline Floats withUpperHalfCleared (Floats v) noexcept { return vcombine_f32 (vget_low_f32 (v), vdup_n_f32 (0.0f)); }

inline void sinCos (Floats x, Floats& sinOut, Floats& cosOut) noexcept
{
    sinCosOfFour (x, sinOut, cosOut);
    sinOut = withUpperHalfCleared (sinOut);
    cosOut = withUpperHalfCleared (cosOut);
}

inline Floats exp2 (Floats x) noexcept { return withUpperHalfCleared (exp2OfFour (x)); }
  #endif

#pragma GCC diagnostic pop
} // namespace crvd::portable::lanes
#endif
