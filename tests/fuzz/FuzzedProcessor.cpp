#include "FuzzedProcessor.h"

#include "FuzzCheck.h"

#include "source/update/UpdateSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzztargets
{
namespace
{
struct Processors
{
    Processors()
    {
        crvd::replaceFeedBaseAddressForNewWorkers ({});
        fuzzed = std::make_unique<crvd::CorvidAudioProcessor>();
        checker = std::make_unique<crvd::CorvidAudioProcessor>();
        defaults = savedState (*fuzzed);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<crvd::CorvidAudioProcessor> fuzzed, checker;
    std::string defaults; // a fresh processor's state block
};

std::unique_ptr<Processors>& processorsHolder()
{
    static std::unique_ptr<Processors> holder;
    return holder;
}

Processors& processors()
{
    auto& holder = processorsHolder();
    if (holder == nullptr)
    {
        holder = std::make_unique<Processors>();
        // Registered after the framework's own statics came to be, so it runs before they go:
        // a fuzzing run ends through exit().
        std::atexit (releaseFuzzedProcessors);
    }
    return *holder;
}
} // namespace

void releaseFuzzedProcessors() { processorsHolder().reset(); }

crvd::CorvidAudioProcessor& fuzzedProcessor() { return *processors().fuzzed; }

void resetToDefaults (crvd::CorvidAudioProcessor& processor)
{
    // The whole tree goes back, not only the values: what one input left in it (entries of its
    // own, entries without a value) must not carry into the next.
    const auto& defaults = processors().defaults;
    processor.setStateInformation (defaults.data(), static_cast<int> (defaults.size()));
    for (auto* parameter : processor.getParameters())
        require (parameter->getValue() == parameter->getDefaultValue(), "the defaults come back");
}

std::string savedState (crvd::CorvidAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

void restoreState (crvd::CorvidAudioProcessor& processor, const void* data, std::size_t size)
{
    processor.setStateInformation (data, static_cast<int> (size));
}

void requireSoundParameters (crvd::CorvidAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        const auto normalised = parameter->getValue();
        require (std::isfinite (normalised) && normalised >= 0.0f && normalised <= 1.0f,
                 "every parameter holds a finite value inside its range");
    }

    // The saved state restores the same values elsewhere, when the tree holds one entry with a
    // value for each parameter. (With entries repeated or left out, the framework's tree and the
    // parameters part ways, for instance an entry without a value until the parameter next
    // changes; the design leaves such trees to it, so they are not held to this.)
    const auto& tree = processor.parameters.state;
    for (auto* parameter : processor.getParameters())
    {
        const auto id = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter)->paramID;
        int entries = 0;
        for (const auto& child : tree)
            if (child.getProperty ("id").toString() == id)
                entries += child.hasProperty ("value") ? 1 : 2;
        if (entries != 1)
            return;
    }

    auto& checker = *processors().checker;
    resetToDefaults (checker);
    const auto state = savedState (processor);
    restoreState (checker, state.data(), state.size());
    const auto& ours = processor.getParameters();
    const auto& theirs = checker.getParameters();
    for (int i = 0; i < ours.size(); ++i)
        if (ours[i]->getValue() != theirs[i]->getValue())
        {
            std::fprintf (stderr, "parameter %d: %f here, %f after a restore elsewhere, of\n%s\n", i, ours[i]->getValue(),
                          theirs[i]->getValue(), state.c_str() + std::min<std::size_t> (8, state.size()));
            require (false, "a saved state restores the same values in another processor");
        }
}
} // namespace fuzztargets
