#pragma once

#include "FactoryPresets.h"

#include <juce_core/juce_core.h>

namespace crvd::presets
{
// The processor's own state block for the preset: a fresh processor, each value set through its
// parameter as a host sets it, then getStateInformation. Every format's preset file holds these
// bytes, and restoring them is choosing the preset.
juce::MemoryBlock presetState (const FactoryPreset& preset);
} // namespace crvd::presets
