#pragma once

namespace crvd::chain::lanes
{
// The instruction encodings the two-lane chain is compiled in (see LaneChain.h): SSE2, and AVX
// where the processor has it, on x86-64; NEON, which every arm64 processor has, on arm64.
enum class Encoding
{
    sse2,
    avx,
    neon
};

#if defined(__aarch64__)
inline constexpr Encoding kCompiledEncodings[] = { Encoding::neon };
#else
inline constexpr Encoding kCompiledEncodings[] = { Encoding::sse2, Encoding::avx };
#endif

inline const char* encodingName (Encoding encoding) noexcept
{
    return encoding == Encoding::avx ? "avx" : encoding == Encoding::neon ? "neon" : "sse2";
}

// The fastest encoding this processor and system run. It asks the CPU, so a processor calls it
// once when it is made, never on the audio thread.
inline Encoding fastestEncoding() noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx") != 0 ? Encoding::avx : Encoding::sse2;
#elif defined(__aarch64__)
    return Encoding::neon;
#else
    return Encoding::sse2;
#endif
}
} // namespace crvd::chain::lanes
