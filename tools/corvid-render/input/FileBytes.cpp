/*
 * Opens regular files for random access and gives a reason for refusing other kinds. Opening
 * checks the descriptor and then hands it to the object that closes it. Reads go through a window
 * when small and straight to the file when large; both end in the same pread loop, which leaves no
 * shared file position to maintain.
 */
#include "FileBytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crvd::render
{
namespace
{
constexpr std::size_t kWindowSize = 65536;
} // namespace

FileBytes::FileBytes (int descriptor, std::uint64_t size, dev_t dev, ino_t ino)
    : fd (descriptor),
      length (size),
      device (dev),
      inode (ino)
{}

FileBytes::~FileBytes() { ::close (fd); }

std::size_t FileBytes::readFromFile (std::uint64_t offset, void* into, std::size_t count) const
{
    std::size_t done = 0;
    while (done < count)
    {
        // One pread may return less than asked, so the loop continues from what is done until the
        // count is met, the file ends or an error occurs.
        const auto n = ::pread (fd, static_cast<char*> (into) + done, count - done, static_cast<off_t> (offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t> (n);
    }
    return done;
}

std::size_t FileBytes::readAt (std::uint64_t offset, void* into, std::size_t count) const
{
    if (count > kWindowSize / 2)
        return readFromFile (offset, into, count);

    const bool inWindow = offset >= windowStart && offset - windowStart + count <= window.size();
    if (! inWindow)
    {
        // Grown to full size for the read, then cut to what arrived, so near the end of the file
        // the window is shorter. This changes members in a const method without a lock: small
        // reads must not run concurrently.
        window.resize (kWindowSize);
        window.resize (readFromFile (offset, window.data(), kWindowSize));
        windowStart = offset;
    }
    const auto at = static_cast<std::size_t> (offset - windowStart);
    // The inner minimum keeps the subtraction from wrapping when the offset lies beyond the
    // window.
    const auto n = std::min (count, window.size() - std::min (at, window.size()));
    std::memcpy (into, window.data() + at, n);
    return n;
}

bool FileBytes::isNamedBy (const char* path) const
{
    struct stat info = {};
    return ::stat (path, &info) == 0 && info.st_dev == device && info.st_ino == inode;
}

OpenedFile openForReading (const std::string& path)
{
    const auto refused = [] (FileProblem problem, std::string reason = {})
    {
        return OpenedFile { nullptr, problem, std::move (reason) };
    };

    const int fd = ::open (path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? refused (FileProblem::missing) : refused (FileProblem::other, std::strerror (errno));

    // Asking the descriptor, not the path, ties the answer to the file that was opened.
    struct stat info = {};
    const bool known = ::fstat (fd, &info) == 0;
    // Saved because the close below may overwrite errno.
    const int error = errno;
    if (known && S_ISREG (info.st_mode))
        return { std::make_unique<FileBytes> (fd, static_cast<std::uint64_t> (info.st_size), info.st_dev, info.st_ino),
                 FileProblem::none,
                 {} };

    ::close (fd);
    if (! known)
        return refused (FileProblem::other, std::strerror (error));
    if (S_ISDIR (info.st_mode))
        return refused (FileProblem::folder);
    if (S_ISFIFO (info.st_mode))
        return refused (FileProblem::pipe);
    if (S_ISCHR (info.st_mode) || S_ISBLK (info.st_mode))
        return refused (FileProblem::device);
    return refused (FileProblem::other, "it is not a regular file");
}
} // namespace crvd::render
