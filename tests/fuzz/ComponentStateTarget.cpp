// A VST3 component state restore on arbitrary bytes: the trailer split, then the processor's part
// to setStateInformation, as the wrapper hands it over.
#include "ComponentStateSplit.h"
#include "FuzzCheck.h"
#include "FuzzTargets.h"
#include "FuzzedProcessor.h"

namespace fuzztargets
{
int componentState (const std::uint8_t* data, std::size_t size)
{
    const auto block = asText (data, size);
    const auto parts = splitComponentState (block);

    if (! parts)
        return 0;

    const auto inside = [&] (std::string_view part)
    {
        return part.empty()
               || (part.data() >= block.data() && part.data() + part.size() <= block.data() + block.size());
    };
    require (inside (parts->processorState) && inside (parts->privateData), "both parts lie inside the block");

    const bool hasTrailer = parts->processorState.size() != block.size();
    if (hasTrailer)
        require (parts->processorState.size() + parts->privateData.size() + 31 == block.size(),
                 "the trailer takes its separator, the private data, the size field and the marker");
    else
        require (parts->privateData.empty(), "a block without the trailer has no private data");

    // The private data goes to the wrapper's own reader, which is JUCE's and not fuzzed here: a few
    // bytes naming 2^31 - 1 properties keep ValueTree::readFromData busy for minutes.

    auto& processor = fuzzedProcessor();
    resetToDefaults (processor);
    if (! parts->processorState.empty())
        restoreState (processor, parts->processorState.data(), parts->processorState.size());
    requireSoundParameters (processor);
    return 0;
}
} // namespace fuzztargets
