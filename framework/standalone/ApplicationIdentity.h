#pragma once

#include <juce_core/juce_core.h>

namespace qlk::standalone
{
// What the product tells the standalone application about itself.
struct ApplicationIdentity
{
    juce::String name;    // the window title, the settings folder and file name
    juce::String version;
    juce::String command; // the name a user types to start the program
    juce::String summary; // what the program is, in a sentence or two for --help
};
} // namespace qlk::standalone
