#pragma once

namespace crvd::chain::lanes
{
// The instruction encodings the two-lane chain is compiled in (see LaneChain.h).
enum class Encoding { sse2, avx };

// The fastest encoding this processor and system run. It asks the CPU, so a processor calls it
// once when it is made, never on the audio thread.
inline Encoding fastestEncoding() noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx") != 0 ? Encoding::avx : Encoding::sse2;
#else
    return Encoding::sse2;
#endif
}
} // namespace crvd::chain::lanes
