/*
 * Reads a whole regular file into memory up to a limit, and reports the result as read, absent or
 * failed with a reason. Outside Windows it opens first, then checks the type on the open
 * descriptor, then reads in chunks until the end. On Windows it checks the path and its size
 * before loading the file in one call.
 */
#include "RegularFileRead.h"

#if ! JUCE_WINDOWS
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qlk::files
{
namespace
{
RegularFileRead failure (std::string why) { return { RegularFileRead::Outcome::failed, {}, std::move (why) }; }
std::string tooLong (std::size_t maxBytes) { return "it is longer than " + std::to_string (maxBytes) + " bytes"; }
} // namespace

#if ! JUCE_WINDOWS
namespace
{
const char* kindOf (mode_t mode)
{
    if (S_ISDIR (mode))
        return "it is a folder";
    if (S_ISFIFO (mode))
        return "it is a FIFO";
    if (S_ISCHR (mode) || S_ISBLK (mode))
        return "it is a device";
    if (S_ISSOCK (mode))
        return "it is a socket";
    return "it is not a regular file";
}

// Closes the descriptor on every return after a successful open; it must not be given a negative
// one.
struct Descriptor
{
    int fd;
    ~Descriptor() { ::close (fd); }
};
} // namespace

RegularFileRead readRegularFile (const juce::File& file, std::size_t maxBytes)
{
    // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for one, deaf to signals
    // that are handled.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // A symbolic link to a missing file also gives ENOENT, so it counts as absent.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? RegularFileRead {} : failure (std::strerror (errno));
    const Descriptor opened { fd };

    struct stat info = {};
    // Asked of the descriptor, not the path, so the type is that of the very file read below, even
    // if the path is replaced meanwhile.
    if (::fstat (fd, &info) != 0)
        return failure (std::strerror (errno));
    if (! S_ISREG (info.st_mode))
        return failure (kindOf (info.st_mode));

    RegularFileRead read { RegularFileRead::Outcome::read, {}, {} };
    char buffer[16384];
    for (;;)
    {
        const auto count = ::read (fd, buffer, sizeof (buffer));
        if (count == 0)
            return read;
        if (count < 0)
        {
            if (errno == EINTR)
                continue;
            return failure (std::strerror (errno));
        }
        // Counts bytes actually read, as the file may grow after fstat. With a limit of 16384, a
        // full first chunk passes and one further byte fails.
        if (read.bytes.getSize() + static_cast<std::size_t> (count) > maxBytes)
            return failure (tooLong (maxBytes));
        read.bytes.append (buffer, static_cast<std::size_t> (count));
    }
}
#else
RegularFileRead readRegularFile (const juce::File& file, std::size_t maxBytes)
{
    if (! file.exists())
        return {};
    if (file.isDirectory())
        return failure ("it is a folder");
    if (file.getSize() > static_cast<juce::int64> (maxBytes))
        return failure (tooLong (maxBytes));

    RegularFileRead read { RegularFileRead::Outcome::read, {}, {} };
    if (! file.loadFileAsData (read.bytes))
        return failure ("it cannot be read");
    return read;
}
#endif
} // namespace qlk::files
