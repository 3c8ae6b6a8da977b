#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <string_view>

namespace qlk::files
{
struct RegularFileRead
{
    enum class Outcome
    {
        read,
        absent, // nothing there, or a file where the path needs a folder
        failed,
    };

    Outcome outcome = Outcome::absent;
    juce::MemoryBlock bytes; // when read
    std::string error;       // when failed: why, in a few words

    // The bytes read, for a parser of text; valid while `bytes` is.
    std::string_view text() const noexcept { return { static_cast<const char*> (bytes.getData()), bytes.getSize() }; }
};

// The whole content of a regular file (through any links), read without ever waiting on a writer:
// a FIFO, a device, a socket or a folder at the path is a failure, found without blocking, never
// read. So is a file longer than `maxBytes`.
RegularFileRead readRegularFile (const juce::File& file, std::size_t maxBytes);
} // namespace qlk::files
