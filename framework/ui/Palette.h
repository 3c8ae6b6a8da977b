#pragma once

#include <juce_graphics/juce_graphics.h>

// The framework's named colours. Components use these rather than colour IDs where a colour must
// stay the same whatever a host or a derived look-and-feel sets.
namespace qlk::ui::palette
{
inline const juce::Colour surface { 0xff333333 };    // buttons, combo boxes, editors, lists, menus
inline const juce::Colour barFill { 0xff262626 };    // notice bars
inline const juce::Colour windowFill { 0xff1e1e1e }; // windows and alert windows
inline const juce::Colour muted { 0xff888888 };      // outlines (mostly at reduced alpha), disabled tick
inline const juce::Colour accent { 0xff2796dd };     // highlight, focus, pressed or on state, ticks, caret
inline const juce::Colour text { 0xffcccccc };
} // namespace qlk::ui::palette
