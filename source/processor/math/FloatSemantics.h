#pragma once

// The engine's output is compared bit for bit (the two-lane chain against the per-channel chain,
// renders against committed references). Fast-math lets the compiler reorder arithmetic and drop
// roundings, so such a build would no longer produce this engine's output. The build also turns
// off contraction into fused multiply-adds (cmake/float-semantics.cmake), which no macro reveals.
#if defined(__FAST_MATH__)
#error "Corvid's engine cannot be built with fast-math (-ffast-math, -Ofast): its output is compared bit for bit"
#endif
