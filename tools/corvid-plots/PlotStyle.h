/*
 * Gives the pictures one set of colours, text heights and fonts. Some colours derive from the
 * framework's palette and follow its changes; the others are fixed here.
 */
#pragma once

#include "framework/ui/Fonts.h"
#include "framework/ui/Palette.h"

#include <juce_graphics/juce_graphics.h>

// The pictures' look: the framework's dark surfaces and embedded faces, sized to be read at about
// 800 pixels wide.
namespace crvd::plots::style
{
inline const juce::Colour background = qlk::ui::palette::windowFill;
inline const juce::Colour plotFill = qlk::ui::palette::barFill;
inline const juce::Colour text = qlk::ui::palette::text;
inline const juce::Colour quietText = qlk::ui::palette::muted.brighter (0.3f);
inline const juce::Colour grid = qlk::ui::palette::muted.withAlpha (0.22f);
inline const juce::Colour frame = qlk::ui::palette::muted.withAlpha (0.7f);
inline const juce::Colour blue = qlk::ui::palette::accent;
// Marks limits in the envelope picture, such as the threshold and the cutoff ceiling.
inline const juce::Colour orange { 0xffe89a3c };
// Stands for the red lamps in the meter picture.
inline const juce::Colour rose { 0xffe0566e };
inline const juce::Colour green { 0xff62c46e };
inline const juce::Colour yellow { 0xffe6cf4a };

// Heights are in layout units, so 13 becomes 26 pixels at scale 2.
inline constexpr float tickTextHeight = 13.0f;
inline constexpr float titleTextHeight = 15.0f;
inline constexpr float noteTextHeight = 13.0f;

inline juce::Font tickFont() { return qlk::ui::getRegularFont (tickTextHeight); }
inline juce::Font noteFont() { return qlk::ui::getRegularFont (noteTextHeight); }
inline juce::Font titleFont() { return qlk::ui::getBoldFont (titleTextHeight); }
} // namespace crvd::plots::style
