#pragma once

#include "CommandLine.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

namespace crvd::render
{
struct RenderJob
{
    std::string input; // as given: a path's bytes, which reach the file system untouched
    juce::File output;
    std::string outputName; // as given on the command line, for messages
    std::optional<std::string> stateIn; // as given, like `input`
    std::optional<juce::File> stateOut;
    std::vector<ParameterSetting> settings;
    int blockSize = kDefaultBlockSize;
    int bitDepth = kDefaultBitDepth;
    bool quiet = false;
};

struct RenderFailure
{
    int exitCode = 0;
    std::string message;
};

// Runs one file through one processor: construct, restore state, apply settings, prepare for
// the file's rate and the block size, process consecutive blocks, save state. The output
// appears only when everything succeeded.
std::optional<RenderFailure> render (const RenderJob& job);

// Paths on the command line are relative to the working folder.
juce::File fileFromArgument (const std::string& path);
} // namespace crvd::render
