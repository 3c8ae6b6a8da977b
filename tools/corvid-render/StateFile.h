#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace crvd::render
{
struct StateRead
{
    juce::MemoryBlock data;
    std::string error; // empty when `data` is a state block of the expected kind
};

// Reads a saved processor state block. The processor itself ignores a block it cannot use; here
// that would turn a wrong file into a silent render with default settings, so it is an error.
StateRead readStateFile (const juce::File& file, const juce::String& expectedRootTag);

// Writes a state block atomically; empty on success, otherwise the reason.
std::string writeStateFile (const juce::File& file, const juce::MemoryBlock& data);
} // namespace crvd::render
