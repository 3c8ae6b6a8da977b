/*
 * Builds a preset's state block by setting its values on a temporary processor and saving that.
 */
#include "PresetState.h"

#include "source/processor/CorvidAudioProcessor.h"

namespace crvd::presets
{
juce::MemoryBlock presetState (const FactoryPreset& preset)
{
    CorvidAudioProcessor processor;
    for (const auto& [id, value] : preset.values)
    {
        auto* parameter = processor.parameters.getParameter (id);
        jassert (parameter != nullptr);
        // Preset values are in the parameter's units: an output level of 3 dB in -48 to 12 becomes
        // 0.85.
        if (parameter != nullptr)
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}
} // namespace crvd::presets
