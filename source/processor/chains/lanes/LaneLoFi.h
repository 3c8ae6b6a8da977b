#pragma once

#include "source/processor/chains/ChannelChain.h"
#include "source/processor/math/ForceInline.h"
#include "source/processor/encodings/LaneOps.h"

#include <algorithm>

#if CRVD_HAS_LANE_CHAIN
// The lane chain's lo-fi pass (LaneChain.cpp): saturation, 12-bit requantisation and noise, two
// samples of both channels at a time, as ChannelLocals::process ends.
namespace crvd::chain::lanes
{
inline Floats saturateEachLane (Floats y) noexcept
{
    alignas (16) float v[4];
    storeFourAligned (v, y);
    for (auto& x : v)
        x = RailSaturator::saturate (x);
    return loadFourAligned (v);
}

// Saturation, 12-bit requantisation and noise, in all four lanes: two samples of both channels at
// once, as [left, right, next left, next right].
template <bool saturationOn, bool bit12On, bool noiseOn>
CRVD_FORCE_INLINE Floats loFi (Floats y, Floats noise) noexcept
{
    if constexpr (saturationOn)
    {
        const Floats u = multiply (splat (RailSaturator::kInputScale), y);
        // Not (-knee <= u <= knee): beyond a knee, or not finite.
        const Floats linear = bitAnd (greaterOrEqual (u, splat (RailSaturator::kNegativeKnee)),
                                      lessOrEqual (u, splat (RailSaturator::kPositiveKnee)));
        if (laneBits (linear) != kAllFourLanes) [[unlikely]]
            y = saturateEachLane (y);
        else
            y = multiply (u, splat (RailSaturator::kOutputScale));
    }
    if constexpr (bit12On)
        y = twelveBitLevel (toFloats (truncated (twelveBitPosition (y))));
    if constexpr (noiseOn)
        y = addNoise (y, noise);
    return y;
}

// The pass over `length` samples of the filter pass's [left, right] outputs `ys` (with room for a
// pair after an odd last one), into `samples`.
template <bool saturationOn, bool bit12On, bool noiseOn, typename Samples>
CRVD_FORCE_INLINE void runLoFi (const float* ys, const float* noise, int length, const Samples& samples) noexcept
{
    for (int at = 0; at < length; at += 2)
        samples.store (
            at, std::min (2, length - at),
            loFi<saturationOn, bit12On, noiseOn> (loadFourAligned (ys + 2 * at), loadFourAligned (noise + 2 * at)));
}

// One loop per switch setting, so that none tests a switch per sample.
template <typename Samples>
CRVD_FORCE_INLINE void loFiPass (float* ys, const float* noise, int length, const Samples& samples,
                                 const ChannelSettings& settings) noexcept
{
    ys[2 * length] = ys[2 * length + 1] = 0.0f; // the pair after an odd last sample
    const int switches = (settings.saturationOn ? 4 : 0) + (settings.bit12On ? 2 : 0) + (settings.noiseOn ? 1 : 0);
    switch (switches)
    {
        case 0: runLoFi<false, false, false> (ys, noise, length, samples); break;
        case 1: runLoFi<false, false, true> (ys, noise, length, samples); break;
        case 2: runLoFi<false, true, false> (ys, noise, length, samples); break;
        case 3: runLoFi<false, true, true> (ys, noise, length, samples); break;
        case 4: runLoFi<true, false, false> (ys, noise, length, samples); break;
        case 5: runLoFi<true, false, true> (ys, noise, length, samples); break;
        case 6: runLoFi<true, true, false> (ys, noise, length, samples); break;
        default: runLoFi<true, true, true> (ys, noise, length, samples); break;
    }
}
} // namespace crvd::chain::lanes
#endif
