// setStateInformation on arbitrary bytes, as a host or the standalone settings file hands them
// over. Whatever the block holds, the parameters stay sound and the state stays stable.
#include "FuzzCheck.h"
#include "FuzzTargets.h"
#include "FuzzedProcessor.h"

namespace fuzztargets
{
int processorState (const std::uint8_t* data, std::size_t size)
{
    auto& processor = fuzzedProcessor();
    resetToDefaults (processor);
    const auto before = savedState (processor);

    const bool taken = restoreState (processor, data, size);

    // A block too short for the header, or without the magic, is not ours; a refused block changes nothing.
    const bool hasHeader = size > 8 && data[0] == 'V' && data[1] == 'C' && data[2] == '2' && data[3] == '!';
    require (hasHeader || ! taken, "a block without the header is refused");
    if (! taken)
        require (savedState (processor) == before, "a refused block changes nothing");

    requireSoundParameters (processor);
    return 0;
}
} // namespace fuzztargets
