#pragma once

#include "WriteStatus.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <string>

namespace crvd::render
{
// Writes in order into a device or FIFO that is already there: opened for writing only (so a
// FIFO waits for its reader, as a shell redirection does), never created, truncated or seeked.
class WriteThroughStream final : public juce::OutputStream
{
public:
    // Null, with the reason in `error`, when it cannot be opened.
    static std::unique_ptr<WriteThroughStream> open (const juce::File& file, std::shared_ptr<WriteStatus> status,
                                                     std::string& error);
    ~WriteThroughStream() override;

    void flush() override {}
    bool setPosition (juce::int64 position) override { return position == written; }
    juce::int64 getPosition() override { return written; }
    bool write (const void* data, size_t numBytes) override;

private:
    WriteThroughStream (int descriptor, std::shared_ptr<WriteStatus> status);

    int fd;
    std::shared_ptr<WriteStatus> status;
    juce::int64 written = 0;
};
} // namespace crvd::render
