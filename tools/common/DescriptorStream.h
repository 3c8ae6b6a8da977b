#pragma once

#include "WriteStatus.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace crvd::tools
{
// Writes into a descriptor it owns and closes, recording the first failure with the system's
// reason in `status`, which stays readable after the stream is handed to (and deleted by) an
// audio writer. A short write is carried on, so that a full disk says so. A file may be seeked
// and is synced to disk when the stream goes; a device or FIFO is written in order only.
class DescriptorStream final : public juce::OutputStream
{
public:
    enum class Kind
    {
        file,
        sequential
    };

    DescriptorStream (int descriptor, Kind kind, std::shared_ptr<WriteStatus> status);
    ~DescriptorStream() override;

    void flush() override {}
    bool setPosition (juce::int64 newPosition) override;
    juce::int64 getPosition() override { return position; }
    bool write (const void* data, size_t numBytes) override;

    DescriptorStream (const DescriptorStream&) = delete;
    DescriptorStream& operator= (const DescriptorStream&) = delete;

private:
    int fd;
    Kind kind;
    std::shared_ptr<WriteStatus> status;
    juce::int64 position = 0;
};
} // namespace crvd::tools
