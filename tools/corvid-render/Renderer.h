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
    std::string input;                   // as given: a path's bytes, which reach the file system untouched
    std::string outputName;              // as given on the command line; OUTPUT is written by this name
    std::optional<std::string> stateIn;  // as given, like `input`
    std::optional<std::string> preset;   // a factory preset's name, restored as a state is
    std::optional<std::string> stateOut; // as given, and written by that name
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
} // namespace crvd::render
