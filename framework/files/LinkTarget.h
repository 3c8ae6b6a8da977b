#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <string>

namespace qlk::files
{
// Where a path leads: the path itself, or for a symbolic link (or a chain of them) the file at the
// end, which need not exist. Writing "through" a link replaces that file and leaves the link as it
// is, as editors and dotfile managers expect.
struct LinkTarget
{
    juce::File file;
    std::filesystem::file_type type = std::filesystem::file_type::not_found; // of `file`; never a link
    std::string error; // set when the path cannot be followed (a loop, a folder that may not be read)
};

LinkTarget followLinks (const juce::File& named);
} // namespace qlk::files
