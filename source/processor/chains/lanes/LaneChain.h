#pragma once

#include "source/processor/chains/ChannelChain.h"
#include "source/processor/encodings/LaneEncoding.h"
#include "source/processor/encodings/LaneOps.h"

#if CRVD_HAS_LANE_CHAIN
// The two-lane chain: both channels of a chunk at once, each channel's output and state bit for
// bit what ChannelChain.h's processChunk gives it (LaneChain.cpp). The caller names the
// instruction encoding, chosen once before audio runs (LaneEncoding.h).
namespace crvd::chain::lanes
{
inline bool avxAvailable() noexcept { return fastestEncoding() == Encoding::avx; }

float processChunkInLanes (ChannelState& leftState, ChannelState& rightState, float* left, float* right, int length,
                           const SharedSamples& shared, const ChannelSettings& settings, Encoding encoding) noexcept;

// One channel: the same channel in both lanes.
float processChunkInLanes (ChannelState& state, float* samples, int length, const SharedSamples& shared,
                           const ChannelSettings& settings, Encoding encoding) noexcept;
} // namespace crvd::chain::lanes
#endif
