#pragma once

namespace crvd
{
inline constexpr int kMeterLampCount = 7;

// How many of the seven meter lamps a level lights: three steps from -48 to -12 dB, two from -12
// to -3 dB, one below 0 dB and the last at 0 dB or more. Single precision throughout, so the
// boundaries land exactly where the panel's scale marks them.
int levelToLampCount (bool bypassed, float decibels) noexcept;

// Peak level in dB for the meter: -60 for silence, never below -60.
float peakToMeterDecibels (float linearPeak) noexcept;

enum class MeterLampColour
{
    green,
    yellow,
    red
};

// Lamps 0 to 2 are green, 3 and 4 yellow, 5 and 6 red.
MeterLampColour meterLampColour (int lampIndex) noexcept;
} // namespace crvd
