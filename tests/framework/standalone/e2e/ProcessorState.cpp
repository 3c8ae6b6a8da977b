/*
 * Each function here makes a processor of its own and lets that object supply the defaults, write
 * the state block or read one back, so a call never sees values left by another. Values go in and
 * come out in the parameters' own units, and the map's order by identifier carries through to the
 * printed text.
 */
#include "ProcessorState.h"

#include "source/processor/CorvidAudioProcessor.h"
#include "source/processor/parameters/ParameterIds.h"

namespace e2e
{
namespace
{
ParameterValues valuesOf (crvd::CorvidAudioProcessor& processor)
{
    ParameterValues values;
    for (const char* id : crvd::ids::all)
        values[id] = processor.parameters.getRawParameterValue (id)->load();
    return values;
}
} // namespace

ParameterValues defaultParameterValues()
{
    crvd::CorvidAudioProcessor processor;
    return valuesOf (processor);
}

juce::String encodedStateWith (const ParameterValues& values)
{
    crvd::CorvidAudioProcessor processor;
    // An identifier the processor doesn't know is skipped, and the setter takes a value from 0 to
    // 1, hence the conversion.
    for (const auto& [id, value] : values)
        if (auto* parameter = processor.parameters.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));

    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block.toBase64Encoding();
}

std::optional<ParameterValues> decodeState (const juce::String& filterState)
{
    juce::MemoryBlock block;
    if (! block.fromBase64Encoding (filterState) || block.isEmpty())
        return std::nullopt;

    crvd::CorvidAudioProcessor processor;
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    // Checked before the processor sees the block: a foreign one that it ignored would otherwise
    // come back as the defaults.
    if (xml == nullptr || ! xml->hasTagName (processor.parameters.state.getType()))
        return std::nullopt;

    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    return valuesOf (processor);
}

std::string describe (const ParameterValues& values)
{
    std::string text;
    for (const auto& [id, value] : values)
        text += id + "=" + std::to_string (value) + " ";
    return text;
}
} // namespace e2e
