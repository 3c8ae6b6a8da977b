#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

// Sine and cosine, exponentials and the logarithm the engine computes with, written here rather
// than taken from the C library: each library rounds differently in the last bit, and the
// coefficient formulas magnify that bit, so the output would differ between platforms. These use
// only IEEE-754 additions, multiplications and one division, each correctly rounded, in a fixed
// order (the build forbids contraction into FMA), so every platform and compiler gets the same
// bits. The work is done in double and rounded once to float, which keeps the error a hair above
// half an ulp; tests/processor/math/PortableMathTest.cpp measures it over the engine's arguments.
// PortableMathLanes.h performs the same operations, in the same order, on two lanes at once.
namespace crvd::portable
{
namespace detail
{
// Adding 1.5 x 2^52 to a double of magnitude below 2^51 rounds it to an integer, which then sits
// in the low bits of the sum; subtracting it again gives that integer as a double.
constexpr double kRoundingShift = 6755399441055744.0;
constexpr std::int64_t kRoundingShiftBits = 0x4338000000000000;

constexpr double kTwoOverPi = 0.6366197723675814;
// pi/2 in two parts; the first has 29 significant bits, so k times it is exact for small k.
constexpr double kHalfPiHigh = 1.570796325802803;
constexpr double kHalfPiLow = 9.920935184482005e-10;

constexpr double kLn2 = 0.6931471805599453;
constexpr double kLog2e = 1.4426950408889634;
constexpr double kLn2High = 0.6931471787393093; // 29 significant bits
constexpr double kLn2Low = 1.820635975313678e-09;
constexpr double kLn10 = 2.302585092994046;
constexpr double kSqrt2 = 1.4142135623730951;

// A value's bits as another type of its size: a double's as a 64-bit integer, a float's as a
// 32-bit one, and back.
template <typename To, typename From>
inline To bitsAs (From v) noexcept
{
    static_assert (sizeof (To) == sizeof (From));
    To b;
    std::memcpy (&b, &v, sizeof b);
    return b;
}

// 2^k for the integer k that rounding x left in t = x + kRoundingShift.
inline double powerOfTwoFrom (double t) noexcept
{
    return bitsAs<double> ((bitsAs<std::int64_t> (t) - kRoundingShiftBits + 1023) << 52);
}

// Taylor polynomials; on the reduced ranges below, the first term left out is under 1e-11 of the
// result. They are evaluated in Estrin's scheme (pairs of terms, then pairs of pairs), whose
// chains of dependent operations are half as long as Horner's: the lane chain waits on them for
// every sample of an envelope sweep. Value is a double, or a register of doubles in
// PortableMathLanes.h, which then performs these very operations lane by lane.

// PortableMathLanes.h also takes these on vectors of four doubles, whose passing GCC warns may
// differ between compilers; they are inline and never passed between separately built code.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// sin r and cos r for |r| <= pi/4; both polynomials are in r squared.
template <typename Value>
struct SinAndCos
{
    Value sin, cos;
};

template <typename Value>
inline SinAndCos<Value> sinAndCosOfReduced (const Value& r) noexcept
{
    const Value s = r * r;
    const Value s2 = s * s;
    const Value sinLow = -0.16666666666666666 + 0.008333333333333333 * s;
    const Value sinMiddle = -0.0001984126984126984 + 2.7557319223985893e-06 * s;
    const Value sinP = sinLow + s2 * (sinMiddle + s2 * -2.505210838544172e-08);
    const Value cosLow = -0.5 + 0.041666666666666664 * s;
    const Value cosMiddle = -0.001388888888888889 + 2.48015873015873e-05 * s;
    const Value cosHigh = -2.755731922398589e-07 + 2.08767569878681e-09 * s;
    const Value cosP = cosLow + s2 * (cosMiddle + s2 * cosHigh);
    return { r + (r * s) * sinP, 1.0 + s * cosP };
}

// e^y for |y| <= ln 2 / 2.
template <typename Value>
inline Value expOfReduced (const Value& y) noexcept
{
    const Value y2 = y * y;
    const Value y4 = y2 * y2;
    const Value y8 = y4 * y4;
    const Value p01 = 1.0 + y;
    const Value p23 = 0.5 + 0.16666666666666666 * y;
    const Value p45 = 0.041666666666666664 + 0.008333333333333333 * y;
    const Value p67 = 0.001388888888888889 + 0.0001984126984126984 * y;
    const Value p89 = 2.48015873015873e-05 + 2.7557319223985893e-06 * y;
    const Value p03 = p01 + y2 * p23;
    const Value p47 = p45 + y2 * p67;
    const Value p8a = p89 + y2 * 2.755731922398589e-07;
    return (p03 + y4 * p47) + y8 * p8a;
}

// An argument split into an integer k, held in the low bits of t = k + kRoundingShift, and the
// reduced argument r that the polynomials take.
template <typename Value>
struct Reduction
{
    Value t, r;
};

// x = k pi/2 + r.
template <typename Value>
inline Reduction<Value> quarterTurnsOf (const Value& v) noexcept
{
    const Value t = v * kTwoOverPi + kRoundingShift;
    const Value k = t - kRoundingShift;
    return { t, (v - k * kHalfPiHigh) - k * kHalfPiLow };
}

// sin x and cos x from sin r and cos r rounded to float, x = k pi/2 + r: the quadrant k mod 4
// picks and signs them, (s, c), (c, -s), (-s, -c), (-c, s). On their bits, as 32-bit integers or
// a register of them, where the sign is bit 31 (rounding commutes with negation, so picking and
// signing after rounding gives the bits of rounding afterwards).
template <typename Bits>
inline SinAndCos<Bits> placedInQuadrant (const Bits& quadrant, const Bits& sinBits, const Bits& cosBits) noexcept
{
    const auto odd = (quadrant & 1) != 0; // a bool, or a mask of lanes
    return { (odd ? cosBits : sinBits) ^ ((quadrant & 2) << 30),
             (odd ? sinBits : cosBits) ^ (((quadrant + 1) & 2) << 30) };
}

// 2^v = 2^k e^r, r = (v - k) ln 2.
template <typename Value>
inline Reduction<Value> powerOfTwoParts (const Value& v) noexcept
{
    const Value t = v + kRoundingShift;
    const Value k = t - kRoundingShift;
    return { t, (v - k) * kLn2 };
}

#pragma GCC diagnostic pop

// e^y for |y| below about 700: y = k ln 2 + r, e^y = 2^k e^r.
inline double expOfDouble (double y) noexcept
{
    const double t = y * kLog2e + kRoundingShift;
    const double k = t - kRoundingShift;
    const double r = (y - k * kLn2High) - k * kLn2Low;
    return expOfReduced (r) * powerOfTwoFrom (t);
}

// Arguments beyond these give 0 and infinity in float.
constexpr double kExp2Lowest = -151.0;
constexpr double kExp2Highest = 129.0;
} // namespace detail

struct SinCos
{
    float sin, cos;
};

// Both at once: they share the argument reduction. Measured for 0 <= x <= pi; the reduction
// x = k pi/2 + r holds its accuracy for |x| up to some thousands.
inline SinCos sinCos (float x) noexcept
{
    using namespace detail;
    const auto [t, r] = quarterTurnsOf (static_cast<double> (x));
    const auto [s, c] = sinAndCosOfReduced (r);
    // k mod 4 is in the low bits of k, and so of any integer type k is taken to.
    const auto quadrant = static_cast<std::uint32_t> (bitsAs<std::int64_t> (t) - kRoundingShiftBits);
    const auto placed = placedInQuadrant (quadrant, bitsAs<std::uint32_t> (static_cast<float> (s)),
                                          bitsAs<std::uint32_t> (static_cast<float> (c)));
    return { bitsAs<float> (placed.sin), bitsAs<float> (placed.cos) };
}

// 2^x; 0 below -151 and infinity above 129 (a NaN gives 0).
inline float exp2 (float x) noexcept
{
    using namespace detail;
    double v = x;
    v = v > kExp2Lowest ? v : kExp2Lowest;
    v = v < kExp2Highest ? v : kExp2Highest;
    const auto [t, r] = powerOfTwoParts (v);
    return static_cast<float> (expOfReduced (r) * powerOfTwoFrom (t));
}

// e^x; 0 below -104, infinity above 89.
inline float exp (float x) noexcept
{
    if (x < -104.0f)
        return 0.0f;
    if (x > 89.0f)
        return std::numeric_limits<float>::infinity();
    return static_cast<float> (detail::expOfDouble (x));
}

// 10^x; 0 below -46, infinity above 39.
inline float pow10 (float x) noexcept
{
    if (x < -46.0f)
        return 0.0f;
    if (x > 39.0f)
        return std::numeric_limits<float>::infinity();
    return static_cast<float> (detail::expOfDouble (static_cast<double> (x) * detail::kLn10));
}

// The natural logarithm of a positive normal float (zero, subnormals, negative values, infinity
// and NaN are not handled): x = 2^e m with sqrt(1/2) <= m < sqrt(2), ln m = 2 atanh ((m-1)/(m+1)).
inline float log (float x) noexcept
{
    using namespace detail;
    const auto bits = bitsAs<std::uint32_t> (x);
    int e = static_cast<int> (bits >> 23) - 127;
    double m = bitsAs<float> ((bits & 0x007fffffu) | 0x3f800000u);
    if (m > kSqrt2)
    {
        m *= 0.5;
        ++e;
    }
    const double f = (m - 1.0) / (m + 1.0);
    const double s = f * f;
    double p = 0.07692307692307693;
    p = p * s + 0.09090909090909091;
    p = p * s + 0.1111111111111111;
    p = p * s + 0.14285714285714285;
    p = p * s + 0.2;
    p = p * s + 0.3333333333333333;
    const double twoF = 2.0 * f;
    return static_cast<float> (static_cast<double> (e) * kLn2 + (twoF + (twoF * s) * p));
}
} // namespace crvd::portable
