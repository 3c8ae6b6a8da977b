#pragma once

#include "PortableMath.h"

#include <type_traits>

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
// PortableMath.h's exp2 for lanes 0 and 1 of an SSE register at once, widened to the two doubles
// of another: its reduction and polynomial themselves, on a register of doubles, so each lane's
// result is the scalar result's bits. Lanes 2 and 3 of the result are zero.
namespace crvd::portable::lanes
{
namespace detail
{
using namespace crvd::portable::detail;

inline __m128d splat (double v) noexcept { return _mm_set1_pd (v); }

// 2^k for the integer k that rounding left in t = x + kRoundingShift, lane by lane.
inline __m128d powerOfTwoFrom (__m128d t) noexcept
{
    const __m128i k = _mm_sub_epi64 (_mm_castpd_si128 (t), _mm_set1_epi64x (kRoundingShiftBits));
    return _mm_castsi128_pd (_mm_slli_epi64 (_mm_add_epi64 (k, _mm_set1_epi64x (1023)), 52));
}

// Lanes 0 and 1, rounded to float, in lanes 0 and 1.
inline __m128 narrowed (__m128d v) noexcept { return _mm_cvtpd_ps (v); }
inline __m128d widened (__m128 v) noexcept { return _mm_cvtps_pd (v); }
} // namespace detail

inline __m128 exp2 (__m128 x) noexcept
{
    using namespace detail;
    __m128d v = widened (x);
    v = _mm_max_pd (v, splat (kExp2Lowest));  // v > lowest ? v : lowest
    v = _mm_min_pd (v, splat (kExp2Highest)); // v < highest ? v : highest
    const auto [t, r] = powerOfTwoParts (v);
    return narrowed (_mm_mul_pd (expOfReduced (r), powerOfTwoFrom (t)));
}
} // namespace crvd::portable::lanes
#endif

#if defined(__SSE2__) || defined(__aarch64__)
namespace crvd::portable::lanes
{
// sinCos and exp2 for all four lanes at once, or for the eight of two registers, in GCC's generic
// vectors of doubles: compiled into the lane chain's AVX encoding four doubles take a whole AVX
// register, elsewhere a pair of SSE2 or NEON ones, with the same bits either way. Eight lanes are
// two such chains whose operations GCC emits side by side, so that the processor works through
// both at once instead of waiting on one long chain. The same reduction and polynomials; the
// quadrant's choice and signs are applied after rounding to float, which gives the same bits
// (rounding commutes with negation), and k = t - kRoundingShift is the quadrant exactly.
// As in PortableMath.h: these vectors are only passed between inline functions.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

typedef double FourDoubles __attribute__ ((vector_size (32)));
typedef float FourFloats __attribute__ ((vector_size (16)));
typedef int FourInts __attribute__ ((vector_size (16)));
typedef long long FourLongs __attribute__ ((vector_size (32)));

namespace detail
{
using namespace crvd::portable::detail;

// Two vectors taken as one value: each operation is performed on both, one after the other, so
// the two chains of dependent operations reach the processor side by side.
template <typename Vector>
struct Both
{
    Vector first, second;
};

// `operation` on each of a's vectors, with b's own where b is two as well.
template <typename Vector, typename Other, typename Operation>
inline Both<Vector> eachOf (const Both<Vector>& a, const Other& b, Operation operation) noexcept
{
    if constexpr (std::is_same_v<Other, Both<Vector>>)
        return { operation (a.first, b.first), operation (a.second, b.second) };
    else
        return { operation (a.first, b), operation (a.second, b) };
}

template <typename Vector, typename Other>
inline Both<Vector> operator+ (const Both<Vector>& a, const Other& b) noexcept
{
    return eachOf (a, b, [] (const auto& x, const auto& y) { return x + y; });
}

template <typename Vector, typename Other>
inline Both<Vector> operator- (const Both<Vector>& a, const Other& b) noexcept
{
    return eachOf (a, b, [] (const auto& x, const auto& y) { return x - y; });
}

template <typename Vector, typename Other>
inline Both<Vector> operator* (const Both<Vector>& a, const Other& b) noexcept
{
    return eachOf (a, b, [] (const auto& x, const auto& y) { return x * y; });
}

// A double on the left, as the polynomials write their constants.
template <typename Vector>
inline Both<Vector> operator+ (double a, const Both<Vector>& b) noexcept
{
    return eachOf (b, a, [] (const auto& x, double y) { return y + x; });
}

template <typename Vector>
inline Both<Vector> operator* (double a, const Both<Vector>& b) noexcept
{
    return eachOf (b, a, [] (const auto& x, double y) { return y * x; });
}

// Sines and cosines rounded to float and placed in their quadrants, as PortableMath.h's sinCos
// places them.
inline void quadrantsApplied (FourDoubles t, FourDoubles s, FourDoubles c, Floats& sinOut, Floats& cosOut) noexcept
{
    const FourInts quadrant = __builtin_convertvector(t - kRoundingShift, FourInts);
    const auto placed = placedInQuadrant (quadrant, reinterpret_cast<FourInts> (__builtin_convertvector(s, FourFloats)),
                                          reinterpret_cast<FourInts> (__builtin_convertvector(c, FourFloats)));
    sinOut = reinterpret_cast<Floats> (placed.sin);
    cosOut = reinterpret_cast<Floats> (placed.cos);
}

inline FourDoubles widenedFour (Floats x) noexcept
{
    return __builtin_convertvector(static_cast<FourFloats> (x), FourDoubles);
}

inline FourDoubles exp2Limited (Floats x) noexcept
{
    const FourDoubles lowest = { kExp2Lowest, kExp2Lowest, kExp2Lowest, kExp2Lowest };
    const FourDoubles highest = { kExp2Highest, kExp2Highest, kExp2Highest, kExp2Highest };
    FourDoubles v = widenedFour (x);
    v = v > lowest ? v : lowest;
    return v < highest ? v : highest;
}

// 2^k e^r rounded to float, k held in t as powerOfTwoParts leaves it.
inline Floats exp2Assembled (FourDoubles t, FourDoubles e) noexcept
{
    const FourLongs exponent = reinterpret_cast<FourLongs> (t) - kRoundingShiftBits + 1023;
    return reinterpret_cast<Floats> (
        __builtin_convertvector(e * reinterpret_cast<FourDoubles> (exponent << 52), FourFloats));
}
} // namespace detail

inline void sinCosOfFour (Floats x, Floats& sinOut, Floats& cosOut) noexcept
{
    using namespace detail;
    const auto [t, r] = quarterTurnsOf (widenedFour (x));
    const auto [s, c] = sinAndCosOfReduced (r);
    quadrantsApplied (t, s, c, sinOut, cosOut);
}

inline Floats exp2OfFour (Floats x) noexcept
{
    using namespace detail;
    const auto [t, r] = powerOfTwoParts (exp2Limited (x));
    return exp2Assembled (t, expOfReduced (r));
}

// Both for the four lanes of a and of b at once, a's results in the first of each pair of outputs.
inline void sinCosOfEight (Floats a, Floats b, Floats& sinA, Floats& cosA, Floats& sinB, Floats& cosB) noexcept
{
    using namespace detail;
    const auto [t, r] = quarterTurnsOf (Both<FourDoubles> { widenedFour (a), widenedFour (b) });
    const auto [s, c] = sinAndCosOfReduced (r);
    quadrantsApplied (t.first, s.first, c.first, sinA, cosA);
    quadrantsApplied (t.second, s.second, c.second, sinB, cosB);
}

inline void exp2OfEight (Floats a, Floats b, Floats& outA, Floats& outB) noexcept
{
    using namespace detail;
    const auto [t, r] = powerOfTwoParts (Both<FourDoubles> { exp2Limited (a), exp2Limited (b) });
    const auto e = expOfReduced (r);
    outA = exp2Assembled (t.first, e.first);
    outB = exp2Assembled (t.second, e.second);
}

#if defined(__aarch64__)
// NEON's two-lane form is the four-lane one with lanes 2 and 3 cleared: the same bits in lanes 0
// and 1.
inline Floats withUpperHalfCleared (Floats v) noexcept { return vcombine_f32 (vget_low_f32 (v), vdup_n_f32 (0.0f)); }

inline Floats exp2 (Floats x) noexcept { return withUpperHalfCleared (exp2OfFour (x)); }
#endif

#pragma GCC diagnostic pop
} // namespace crvd::portable::lanes
#endif
