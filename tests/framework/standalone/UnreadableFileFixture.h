#pragma once

#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

// Paths that exist but cannot be read, even by root: the tests run as root, where chmod 000 stops
// nothing. And paths that must never be opened for reading, since that would never end.
namespace standalone_fixtures
{
// Reading fails (EIO) after open succeeds: a link to /proc/self/mem, whose first page is never
// mapped, in whichever process follows it.
inline constexpr const char* kUnreadableTarget = "/proc/self/mem";

inline bool linkToUnreadableFile (const std::string& path)
{
    std::error_code error;
    std::filesystem::create_symlink (kUnreadableTarget, path, error);
    return ! error;
}

inline bool isLinkToUnreadableFile (const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_symlink (path, error)
           && std::filesystem::read_symlink (path, error) == kUnreadableTarget;
}

// Opening fails (ENXIO): a Unix socket. The socket itself is closed at once; the file stays.
inline bool createSocketFileAt (const std::string& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof (address.sun_path))
        return false;
    path.copy (address.sun_path, path.size());

    const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = ::bind (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;
    ::close (fd);
    return bound;
}

// Opening for reading waits for a writer, for ever unless it is opened without blocking.
inline bool createFifoAt (const std::string& path) { return ::mkfifo (path.c_str(), 0644) == 0; }

// Reading never ends: a link to a device that gives bytes for as long as it is read.
inline bool linkToEndlessDevice (const std::string& path)
{
    std::error_code error;
    std::filesystem::create_symlink ("/dev/zero", path, error);
    return ! error;
}
} // namespace standalone_fixtures
