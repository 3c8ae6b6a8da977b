#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

namespace crvd::windows_test
{
// What a 64-bit PE file's import and export directories say, read from the file's bytes; nothing
// when the file is not a well-formed 64-bit PE image.
struct PeExports
{
    std::string moduleName; // the file name the export directory records
    std::vector<std::string> names;
};

std::optional<std::vector<std::string>> readImportedDllNames (const juce::MemoryBlock& image);
std::optional<PeExports> readExports (const juce::MemoryBlock& image);
} // namespace crvd::windows_test
