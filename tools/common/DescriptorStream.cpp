#include "DescriptorStream.h"

#include "Interruption.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace crvd::tools
{
DescriptorStream::DescriptorStream (int descriptor, Kind k, std::shared_ptr<WriteStatus> s)
    : fd (descriptor),
      kind (k),
      status (std::move (s))
{}

DescriptorStream::~DescriptorStream()
{
    // Before the file is renamed into place, its data must be on the disk.
    if (kind == Kind::file && ::fsync (fd) != 0 && errno != EINVAL)
        status->note (false, std::strerror (errno));
    if (::close (fd) != 0)
        status->note (false, std::strerror (errno));
}

bool DescriptorStream::setPosition (juce::int64 newPosition)
{
    if (kind == Kind::sequential)
        return newPosition == position;
    if (::lseek (fd, static_cast<off_t> (newPosition), SEEK_SET) < 0)
        return status->note (false, std::strerror (errno));
    position = newPosition;
    return true;
}

bool DescriptorStream::write (const void* data, size_t numBytes)
{
    // Nothing more is written once the program is stopping: a write past a file size limit, say,
    // would only bring the same signal again, which would end the program before its message.
    if (interruptingSignal() != 0)
        return status->note (false, "interrupted");
    const auto* bytes = static_cast<const char*> (data);
    while (numBytes > 0)
    {
        const auto n = ::write (fd, bytes, numBytes);
        if (n < 0)
        {
            if (errno == EINTR && interruptingSignal() == 0)
                continue;
            return status->note (false, errno == EINTR ? "interrupted" : std::strerror (errno));
        }
        if (n == 0)
            return status->note (false, "the file takes no more data");
        bytes += n;
        numBytes -= static_cast<size_t> (n);
        position += n;
    }
    return true;
}
} // namespace crvd::tools
