#pragma once

#include "PortableMath.h"

#if defined(__SSE2__) || defined(_M_X64)
  #include <emmintrin.h>

// PortableMath.h's sinCos and exp2 for lanes 0 and 1 of an SSE register at once, widened to the
// two doubles of another: operation for operation what the scalar forms compute, so each lane's
// result is the scalar result's bits. Lanes 2 and 3 of the results are zero.
namespace crvd::portable::lanes
{
namespace detail
{
using namespace crvd::portable::detail;

inline __m128d splat (double v) noexcept { return _mm_set1_pd (v); }

inline __m128d add (__m128d a, __m128d b) noexcept { return _mm_add_pd (a, b); }
inline __m128d mul (__m128d a, __m128d b) noexcept { return _mm_mul_pd (a, b); }

inline __m128d sinOfReduced (__m128d r) noexcept
{
    const __m128d s = mul (r, r);
    const __m128d s2 = mul (s, s);
    const __m128d low = add (splat (-0.16666666666666666), mul (splat (0.008333333333333333), s));
    const __m128d middle = add (splat (-0.0001984126984126984), mul (splat (2.7557319223985893e-06), s));
    const __m128d p = add (low, mul (s2, add (middle, mul (s2, splat (-2.505210838544172e-08)))));
    return add (r, mul (mul (r, s), p));
}

inline __m128d cosOfReduced (__m128d r) noexcept
{
    const __m128d s = mul (r, r);
    const __m128d s2 = mul (s, s);
    const __m128d low = add (splat (-0.5), mul (splat (0.041666666666666664), s));
    const __m128d middle = add (splat (-0.001388888888888889), mul (splat (2.48015873015873e-05), s));
    const __m128d high = add (splat (-2.755731922398589e-07), mul (splat (2.08767569878681e-09), s));
    const __m128d p = add (low, mul (s2, add (middle, mul (s2, high))));
    return add (splat (1.0), mul (s, p));
}

inline __m128d expOfReduced (__m128d y) noexcept
{
    const __m128d y2 = mul (y, y);
    const __m128d y4 = mul (y2, y2);
    const __m128d y8 = mul (y4, y4);
    const __m128d p01 = add (splat (1.0), y);
    const __m128d p23 = add (splat (0.5), mul (splat (0.16666666666666666), y));
    const __m128d p45 = add (splat (0.041666666666666664), mul (splat (0.008333333333333333), y));
    const __m128d p67 = add (splat (0.001388888888888889), mul (splat (0.0001984126984126984), y));
    const __m128d p89 = add (splat (2.48015873015873e-05), mul (splat (2.7557319223985893e-06), y));
    const __m128d p03 = add (p01, mul (y2, p23));
    const __m128d p47 = add (p45, mul (y2, p67));
    const __m128d p8a = add (p89, mul (y2, splat (2.755731922398589e-07)));
    return add (add (p03, mul (y4, p47)), mul (y8, p8a));
}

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
    const __m128d v = widened (x);
    const __m128d shift = splat (kRoundingShift);
    const __m128d t = _mm_add_pd (_mm_mul_pd (v, splat (kTwoOverPi)), shift);
    const __m128d k = _mm_sub_pd (t, shift);
    const __m128d r = _mm_sub_pd (_mm_sub_pd (v, _mm_mul_pd (k, splat (kHalfPiHigh))), _mm_mul_pd (k, splat (kHalfPiLow)));
    const __m128d s = sinOfReduced (r);
    const __m128d c = cosOfReduced (r);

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
    const __m128d shift = splat (kRoundingShift);
    const __m128d t = _mm_add_pd (v, shift);
    const __m128d k = _mm_sub_pd (t, shift);
    const __m128d y = _mm_mul_pd (_mm_sub_pd (v, k), splat (kLn2));
    return narrowed (_mm_mul_pd (expOfReduced (y), powerOfTwoFrom (t)));
}
} // namespace crvd::portable::lanes
#endif
