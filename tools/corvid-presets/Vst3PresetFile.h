#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

namespace crvd::presets
{
// The component state a JUCE VST3 module's getState writes for a processor block: the block, a
// 64-bit zero, the wrapper's private data (the value tree "JUCEPrivateData" holding the host's
// Bypass, off in a preset), its size as 64 bits and the marker "JUCEPrivateData".
juce::MemoryBlock vst3ComponentState (const juce::MemoryBlock& processorBlock);

// A .vstpreset file as Steinberg's preset format lays it out: the header ("VST3", version 1, the
// processor class ID as 32 ASCII hex digits, the chunk list's offset), the "Comp" chunk with the
// component state, the "Info" chunk with the preset's name in MetaInfo XML, then the chunk list.
juce::MemoryBlock vst3PresetFile (std::string_view classId, const juce::MemoryBlock& componentState,
                                  const juce::String& metaInfoXml);

// The MetaInfo a host shows: the preset's name, the plug-in's name and category.
juce::String vst3MetaInfo (const juce::String& presetName, const juce::String& pluginName,
                           const juce::String& pluginCategory);

// A JUCE-made processor class ID in the preset header's form: the first two words JUCE gives
// every plug-in's component, then the manufacturer and plug-in codes, as hexadecimal.
juce::String vst3ProcessorClassId (std::uint32_t manufacturerCode, std::uint32_t pluginCode);
} // namespace crvd::presets
