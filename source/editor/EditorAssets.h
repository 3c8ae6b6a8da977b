#pragma once

#include <juce_graphics/juce_graphics.h>

namespace crvd::assets
{
// Resource names of the embedded design assets.
inline constexpr const char* kPanel = "panel_jpg";
inline constexpr const char* kSwitchLamp = "lamp_switch_png";
inline constexpr const char* kMeterGreen = "lamp_meter_green_png";
inline constexpr const char* kMeterYellow = "lamp_meter_yellow_png";
inline constexpr const char* kMeterRed = "lamp_meter_red_png";
inline constexpr const char* kEnvelopeLamp = "lamp_envelope_png";
inline constexpr const char* kReadoutFont = "readout_font_ttf";

// Decoded through the image cache, so every editor of the process shares one copy.
// Null when the resource is missing or does not decode.
juce::Image image (const char* resourceName);

// The display windows' typeface, made once per process; null when it cannot be made.
juce::Typeface::Ptr readoutTypeface();
} // namespace crvd::assets
