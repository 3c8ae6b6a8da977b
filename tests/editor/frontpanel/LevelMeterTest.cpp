/*
 * Pins the fixed points of a seven-lamp meter: a linear peak becomes decibels, decibels become a
 * number of lit lamps, and a lamp's index gives its colour. The tests share no state, so they can
 * run in any order.
 */
#include "source/editor/LevelMeter.h"

#include <gtest/gtest.h>

namespace
{
TEST (LevelMeter, LampCountsAtTheBoundaries)
{
    struct Case
    {
        bool bypassed;
        float dB;
        int lamps;
    };
    // Each threshold belongs to the lamp it lights: -48.01 dB gives 0 lamps and -48 dB gives 1.
    const Case cases[] = {
        { false, -60.0f, 0 }, { false, -48.01f, 0 }, { false, -48.0f, 1 }, { false, -36.01f, 1 },
        { false, -36.0f, 2 }, { false, -24.01f, 2 }, { false, -24.0f, 3 }, { false, -12.01f, 3 },
        { false, -12.0f, 4 }, { false, -7.51f, 4 },  { false, -7.5f, 5 },  { false, -3.01f, 5 },
        { false, -3.0f, 6 },  { false, -0.01f, 6 },  { false, 0.0f, 7 },   { false, 12.0f, 7 },
        { true, 0.0f, 0 },    { true, -20.0f, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (crvd::levelToLampCount (c.bypassed, c.dB), c.lamps) << c.dB << (c.bypassed ? " bypassed" : "");
}

TEST (LevelMeter, PeakToDecibelsFloorsAtMinus60)
{
    EXPECT_EQ (crvd::peakToMeterDecibels (0.0f), -60.0f);
    EXPECT_EQ (crvd::peakToMeterDecibels (-1.0f), -60.0f);
    // 1e-9 is -180 dB, which the floor raises to -60.
    EXPECT_EQ (crvd::peakToMeterDecibels (1.0e-9f), -60.0f);
    EXPECT_FLOAT_EQ (crvd::peakToMeterDecibels (1.0f), 0.0f);
    EXPECT_NEAR (crvd::peakToMeterDecibels (0.5f), -6.0206f, 1.0e-4f);
}

TEST (LevelMeter, ColoursFromTheLeft)
{
    using C = crvd::MeterLampColour;
    const C expected[] = { C::green, C::green, C::green, C::yellow, C::yellow, C::red, C::red };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (crvd::meterLampColour (i), expected[i]) << i;
}
} // namespace
