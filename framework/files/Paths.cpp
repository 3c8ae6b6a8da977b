/*
 * Splits paths as plain strings, follows symbolic links one at a time and tells why a path may not
 * be written. The splitting never touches the disk. followLinks relies on it to place a relative
 * link beside the link's own name, and turns the string into a filesystem path just for each
 * query. Filesystem errors come back as text or as a file type.
 */
#include "Paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qlk::files
{
namespace
{
constexpr int kMaxLinksFollowed = 40; // as the kernel allows
#ifdef _WIN32
constexpr const char* kSeparators = "/\\";
#else
constexpr const char* kSeparators = "/";
#endif

// The system's own bytes elsewhere; Windows takes them as UTF-8, as JUCE writes its paths.
std::filesystem::path systemPath (const std::string& path)
{
#ifdef _WIN32
    return std::filesystem::u8path (path);
#else
    return std::filesystem::path (path);
#endif
}

std::string bytesOf (const std::filesystem::path& path)
{
#ifdef _WIN32
    return path.u8string();
#else
    return path.string();
#endif
}
} // namespace

std::string folderOf (const std::string& path)
{
    const auto slash = path.find_last_of (kSeparators);
    if (slash == std::string::npos)
        return ".";
    // Steps back over a run of separators, so "a//b" gives "a"; when nothing precedes them, as in
    // "/a", the first separator itself is the folder.
    const auto end = path.find_last_not_of (kSeparators, slash);
    return end == std::string::npos ? path.substr (0, 1) : path.substr (0, end + 1);
}

std::string lastNameOf (const std::string& path)
{
    // A trailing separator leaves an empty name: "a/b/" gives "".
    const auto slash = path.find_last_of (kSeparators);
    return slash == std::string::npos ? path : path.substr (slash + 1);
}

LinkTarget followLinks (const std::string& named)
{
    namespace fs = std::filesystem;
    auto path = named;
    for (int followed = 0;; ++followed)
    {
        std::error_code error;
        // symlink_status describes the link itself; status would follow it and hide each step from
        // this loop.
        const auto status = fs::symlink_status (systemPath (path), error);
        // Also when a folder on the way is a file: nothing can be there.
        if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
            return { path, fs::file_type::not_found, {} };
        if (error)
            return { path, fs::file_type::none, error.message() };
        if (status.type() != fs::file_type::symlink)
            return { path, status.type(), {} };

        const auto next = fs::read_symlink (systemPath (path), error);
        // With 40 links already followed, the 41st ends the walk, which is also how a loop of
        // links is caught.
        if (error || next.empty() || followed == kMaxLinksFollowed)
            return { path, fs::file_type::none, "the symbolic link cannot be followed" };
        // Relative to the link's own folder.
        path = next.is_absolute() ? bytesOf (next) : folderOf (path) + "/" + bytesOf (next);
    }
}

std::string whyNotWritable (const std::string& path)
{
#ifndef _WIN32
    struct stat info = {};
    // stat failing skips the second call, so errno belongs to the one that failed. AT_EACCESS
    // tests the effective user and group, as a real write would.
    if (::stat (path.c_str(), &info) != 0 || ::faccessat (AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return std::strerror (errno);
    constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
    if ((info.st_mode & kAnyWrite) == 0)
    {
        char mode[8];
        // The mask leaves at most four octal digits, which fit the buffer: 0444 shows as "444",
        // 02555 as "2555".
        std::snprintf (mode, sizeof (mode), "%03o", static_cast<unsigned> (info.st_mode & 07777));
        return std::string ("read-only, mode ") + mode;
    }
    return {};
#else
    namespace fs = std::filesystem;
    std::error_code error;
    const auto permissions = fs::status (systemPath (path), error).permissions();
    if (error)
        return error.message();
    return (permissions & fs::perms::owner_write) == fs::perms::none ? "read-only" : std::string();
#endif
}
} // namespace qlk::files
