#pragma once

#include <juce_core/juce_core.h>

namespace crvd::windows_test
{
// The deliverables of this build, as a Windows program under Wine sees them (fixed at build time).
inline juce::File standaloneProgram() { return juce::File (CORVID_WINE_STANDALONE); }
inline juce::File vst3Module() { return juce::File (CORVID_WINE_VST3_MODULE); }
inline juce::File screenshotFile() { return juce::File (CORVID_WINE_SCREENSHOT); }
} // namespace crvd::windows_test
