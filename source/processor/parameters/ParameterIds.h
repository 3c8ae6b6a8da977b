/*
 * Names the parameter identifiers as inline constexpr C strings, one definition shared by every
 * includer, and gathers the same pointers in an array for code that loops over them.
 */
#pragma once

namespace crvd::ids
{
// Stable string identifiers: hosts derive their parameter identifiers and saved automation from them.
inline constexpr const char* cutoff = "cutoff";
inline constexpr const char* resonance = "resonance";
inline constexpr const char* envelopeAmount = "envelopeAmount";
inline constexpr const char* threshold = "threshold";
inline constexpr const char* outputLevel = "outputLevel";
inline constexpr const char* bypass = "bypass";
inline constexpr const char* bit12 = "bit12";
inline constexpr const char* monoSum = "monoSum";
inline constexpr const char* saturation = "saturation";
inline constexpr const char* noise = "noise";

// Kept by hand: an identifier added above is missing here until it is listed too.
inline constexpr const char* all[] = { cutoff, resonance, envelopeAmount, threshold,  outputLevel,
                                       bypass, bit12,     monoSum,        saturation, noise };
} // namespace crvd::ids
