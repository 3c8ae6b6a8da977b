/*
 * Turns a linear peak into decibels, decibels into a count of lit lamps, and a lamp's index into
 * its colour.
 */
#include "LevelMeter.h"

#include <algorithm>
#include <cmath>

namespace crvd
{
int levelToLampCount (bool bypassed, float decibels) noexcept
{
    int lamps = 0;
    // The quotients below are negative and the cast cuts toward zero, so subtracting adds whole
    // steps: -30 dB gives 18 / -36 * 3 = -1.5, cut to -1, hence 2 lamps.
    if (bypassed || decibels < -48.0f)
        lamps = 0;
    else if (decibels < -12.0f)
        lamps = 1 - static_cast<int> ((decibels + 48.0f) / -36.0f * 3.0f);
    else if (decibels < -3.0f)
        lamps = 4 - static_cast<int> ((decibels + 12.0f) / -9.0f * 2.0f);
    else if (decibels < 0.0f)
        lamps = 6;
    else
        lamps = 7;
    return std::clamp (lamps, 0, kMeterLampCount);
}

float peakToMeterDecibels (float linearPeak) noexcept
{
    // The negated test also catches NaN, which would pass a plain "<= 0" check.
    if (! (linearPeak > 0.0f))
        return -60.0f;
    return std::max (-60.0f, 20.0f * std::log10 (linearPeak));
}

MeterLampColour meterLampColour (int lampIndex) noexcept
{
    if (lampIndex <= 2)
        return MeterLampColour::green;
    if (lampIndex <= 4)
        return MeterLampColour::yellow;
    return MeterLampColour::red;
}
} // namespace crvd
