#pragma once

#include <array>

// Where the painted knob caps, switch caps, lamps and display windows sit on the front panel, in
// design pixels of the 920 x 421 canvas (the artwork is drawn at twice this size). The editor lays
// its controls out from these values and tools/assets/make_panel.py paints the artwork from the very
// same lines, so controls and artwork cannot drift apart. Keep each `inline constexpr Bounds` on one
// line and each array entry on a line of its own: the generator reads this file.
namespace crvd::panel
{
struct Bounds
{
    int x, y, width, height;
};

inline constexpr int kCanvasWidth = 920;
inline constexpr int kPanelHeight = 421;
inline constexpr int kArtworkScale = 2;

// Each filter knob, from the left, with the display window under it that shows its value; then
// OUTPUT in the top strip.
inline constexpr Bounds kCutoffKnob { 87, 150, 70, 70 }, kCutoffWindow { 70, 287, 112, 28 };
inline constexpr Bounds kResonanceKnob { 255, 150, 70, 70 }, kResonanceWindow { 235, 287, 112, 28 };
inline constexpr Bounds kEnvelopeKnob { 535, 150, 70, 70 }, kEnvelopeWindow { 516, 287, 112, 28 };
inline constexpr Bounds kThresholdKnob { 698, 150, 70, 70 }, kThresholdWindow { 678, 287, 112, 28 };
inline constexpr Bounds kOutputKnob { 665, 19, 36, 36 };

// At the right end of the Envelope section's title: lit while an envelope runs on either channel.
inline constexpr Bounds kEnvelopeLamp { 780, 88, 16, 16 };

// How far the keyboard focus mark's corners stand off a control: clear of the scales printed
// around the knobs and of the switch caps' bevels.
inline constexpr int kKnobFocusMargin = 11;
inline constexpr int kOutputFocusMargin = 9;
inline constexpr int kSwitchFocusMargin = 7;

// Lowest lamp first; lit from the left.
inline constexpr std::array<Bounds, 7> kMeterLamps { {
    { 719, 29, 15, 15 },
    { 742, 29, 15, 15 },
    { 766, 29, 15, 15 },
    { 790, 29, 15, 15 },
    { 813, 29, 15, 15 },
    { 837, 29, 15, 15 },
    { 861, 29, 15, 15 },
} };

// Each switch of the bottom strip with its lamp; bypass has one at each side.
inline constexpr Bounds kBypassSwitch { 429, 360, 43, 43 }, kEffectOffLamp { 403, 374, 16, 16 },
    kEffectOnLamp { 485, 374, 16, 16 };
inline constexpr Bounds kMonoSumSwitch { 614, 360, 43, 43 }, kMonoSumLamp { 668, 374, 16, 16 };
inline constexpr Bounds kBit12Switch { 761, 360, 43, 43 }, kBit12Lamp { 819, 374, 16, 16 };
} // namespace crvd::panel
