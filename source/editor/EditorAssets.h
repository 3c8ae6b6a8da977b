#pragma once

#include <juce_graphics/juce_graphics.h>

namespace crvd::assets
{
// The embedded artwork, by what it shows.
enum class Artwork
{
    panel,
    switchLamp,
    meterGreenLamp,
    meterYellowLamp,
    meterRedLamp,
    envelopeLamp
};

// Decoded through the image cache, so every editor of the process shares one copy.
// Null when the resource is missing or does not decode.
juce::Image image (Artwork artwork);

// The display windows' typeface, made once per process; null when it cannot be made.
juce::Typeface::Ptr readoutTypeface();
} // namespace crvd::assets
