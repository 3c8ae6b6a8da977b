#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace crvd::render
{
// What writing to a path named on the command line means. A regular file (or a new one) is
// replaced atomically; a symbolic link keeps pointing where it did and its final target is
// replaced instead; a device or FIFO is written straight through, since renaming a file over it
// would destroy it.
struct OutputTarget
{
    enum class Kind
    {
        replaceFile,
        writeThrough
    };

    Kind kind = Kind::replaceFile;
    juce::File file; // the file to replace (a link's final target) or the device or FIFO to open
    std::string error; // set when nothing can be written there
};

OutputTarget findOutputTarget (const juce::File& named);

// Whether two paths name one file (the same path, another spelling of it, a link to it or a
// hard link): false when either does not exist.
bool isSameFile (const juce::File& a, const juce::File& b);
} // namespace crvd::render
