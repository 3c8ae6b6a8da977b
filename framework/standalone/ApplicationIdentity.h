#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace qlk::standalone
{
// A preset the program's Presets menu offers: its name, and the processor state block that
// choosing it restores (made when it is chosen).
struct NamedState
{
    juce::String name;
    std::function<juce::MemoryBlock()> state;
};

// What the product tells the standalone application about itself.
struct ApplicationIdentity
{
    juce::String name; // the window title, the settings folder and file name
    juce::String version;
    juce::String command;            // the name a user types to start the program
    juce::String summary;            // what the program is, in a sentence or two for --help
    std::vector<NamedState> presets; // the Presets menu's items, in order; none: no such menu
};
} // namespace qlk::standalone
