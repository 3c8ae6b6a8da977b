#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace crvd
{
// Colours of a value being typed on the panel: dark ink on the display windows' cream.
namespace entryColours
{
inline const juce::Colour ink { 0xff241d12 };
inline const juce::Colour cream { 0xfff4ecd2 };
inline const juce::Colour selection { 0x66b08a3a };
} // namespace entryColours

// Lets the user type a value into `label` after a double-click. Return applies it to the
// parameter `parameterToUse()` returns, as one gesture, when the text is a value for it; Escape or
// a click elsewhere discards it. `showCurrentValue` then puts the parameter's own text back, so
// text that is not a value changes nothing.
void makeValueEntry (juce::Label& label, std::function<juce::RangedAudioParameter*()> parameterToUse,
                     std::function<void()> showCurrentValue);
} // namespace crvd
