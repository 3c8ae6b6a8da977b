/*
 * Sends bytes to an existing device or FIFO through a raw descriptor. Calls cut short by a signal
 * are repeated until interruptingSignal() reports one, which ends the wait or the write. Failed
 * writes and closes are noted in the shared status, so they can be read after the stream is
 * deleted.
 */
#include "WriteThroughStream.h"

#include "Interruption.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace crvd::render
{
std::unique_ptr<WriteThroughStream> WriteThroughStream::open (const juce::File& file, std::shared_ptr<WriteStatus> status,
                                                              std::string& error)
{
    for (;;)
    {
        // O_NOCTTY keeps a terminal opened here from becoming the controlling terminal.
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd >= 0)
            return std::unique_ptr<WriteThroughStream> (new WriteThroughStream (fd, std::move (status)));
        // A FIFO's open waits for a reader; an interruption ends the wait.
        if (errno == EINTR && interruptingSignal() == 0)
            continue;
        error = errno == EINTR ? "interrupted while waiting for a reader" : std::strerror (errno);
        return nullptr;
    }
}

WriteThroughStream::WriteThroughStream (int descriptor, std::shared_ptr<WriteStatus> s)
    : fd (descriptor), status (std::move (s))
{
}

WriteThroughStream::~WriteThroughStream()
{
    // A close error is recorded only if no earlier failure was, so the first cause is the one
    // reported.
    if (::close (fd) != 0)
        status->note (false, std::strerror (errno));
}

bool WriteThroughStream::write (const void* data, size_t numBytes)
{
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
        // The system may take only part: of 1000 bytes with 600 taken, the next pass sends the
        // remaining 400.
        bytes += n;
        numBytes -= static_cast<size_t> (n);
        written += n;
    }
    return true;
}
} // namespace crvd::render
