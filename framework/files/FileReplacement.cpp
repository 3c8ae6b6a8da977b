/*
 * Checks whether a file may be replaced, and replaces its whole content in one step. The check
 * changes nothing: it looks at the target, then at the nearest existing folder above it, and
 * returns the first obstacle as text. The replacement does not run that check itself; it writes a
 * complete temporary file first and renames it over the target last.
 */
#include "FileReplacement.h"

#include "AtomicFile.h"
#include "Paths.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#else
#include <fstream>
#endif

namespace qlk::files
{
namespace
{
std::string inQuotes (const std::string& path) { return "'" + path + "'"; }

#ifndef _WIN32
// One write may accept fewer bytes than asked, so the loop advances by what was taken: 4 of 10
// written leaves 6, from data + 4. After EINTR the same call is repeated.
bool writeAll (int fd, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const auto written = ::write (fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t> (written);
    }
    return true;
}
#endif
} // namespace

std::string whyNotReplaceable (const std::string& target)
{
    namespace fs = std::filesystem;
    const auto end = followLinks (target);
    if (end.type != fs::file_type::not_found)
    {
        if (end.type != fs::file_type::regular)
            return "it is not a regular file";
        if (auto why = whyNotWritable (target); ! why.empty())
            return why;
    }

    // The folder the new file goes into, or the nearest one that exists on the way to it.
    auto folder = folderOf (target);
    auto atFolder = followLinks (folder);
    while (atFolder.type == fs::file_type::not_found)
    {
        const auto parent = folderOf (folder);
        // folderOf returns "/" for "/" and "." for ".", so an unchanged parent means the climb has
        // ended.
        if (parent == folder)
            return "folder " + inQuotes (folder) + " does not exist";
        folder = parent;
        atFolder = followLinks (folder);
    }
    if (atFolder.type != fs::file_type::directory)
        return inQuotes (folder) + " is not a folder";
    if (auto why = whyNotWritable (folder); ! why.empty())
        return "folder " + inQuotes (folder) + ": " + why;
    return {};
}

std::string replaceFileContent (const std::string& target, const void* data, std::size_t size)
{
#ifndef _WIN32
    std::string why;
    const auto file = AtomicFile::create (target, why);
    if (file == nullptr)
        return why;
    const int fd = file->takeDescriptor();
    // Synced before the rename, or a crash could leave the target's name on content that never
    // reached the disk.
    if (! writeAll (fd, static_cast<const char*> (data), size) || ::fsync (fd) != 0)
        why = std::strerror (errno);
    // Closed even after a failed write; the earlier error is the one reported.
    if (::close (fd) != 0 && why.empty())
        why = std::strerror (errno);
    return why.empty() ? file->commit() : why;
#else
    // Beside the target, then moved over it: a failed write leaves the target as it was.
    namespace fs = std::filesystem;
    const auto temporary = fs::u8path (target + ".saving");
    {
        std::ofstream out (temporary, std::ios::binary | std::ios::trunc);
        out.write (static_cast<const char*> (data), static_cast<std::streamsize> (size));
        // A failed open or write shows here too, as the stream stays in its failed state.
        if (! out.flush())
            return "the file cannot be written";
    }
    std::error_code error;
    fs::rename (temporary, fs::u8path (target), error);
    if (error)
    {
        fs::remove (temporary, error);
        return "the file cannot be replaced";
    }
    return {};
#endif
}
} // namespace qlk::files
