#include "FileReplacement.h"

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <cstdio>
 #include <cstring>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace qlk::files
{
#if ! JUCE_WINDOWS
namespace
{
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

std::string octalMode (mode_t mode)
{
    char text[8];
    std::snprintf (text, sizeof (text), "%03o", static_cast<unsigned> (mode & 07777));
    return text;
}

// Empty when the process may write the existing file or folder at `path`.
std::string whyNotWritable (const juce::File& path, const struct stat& info)
{
    if (::faccessat (AT_FDCWD, path.getFullPathName().toRawUTF8(), W_OK, AT_EACCESS) != 0)
        return std::strerror (errno);
    if ((info.st_mode & kAnyWrite) == 0)
        return "read-only, mode " + octalMode (info.st_mode);
    return {};
}

std::string quoted (const juce::File& file) { return "'" + file.getFullPathName().toStdString() + "'"; }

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

// A name of its own beside `target`, created empty; -1 with errno when none can be.
int createTemporaryBeside (const juce::File& target, mode_t mode, juce::File& temporary)
{
    juce::Random random;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        temporary = target.getSiblingFile ("." + target.getFileName() + ".saving-"
                                           + juce::String::toHexString (random.nextInt64()));
        const int fd = ::open (temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}
} // namespace

std::string whyNotReplaceable (const juce::File& target)
{
    struct stat info {};
    if (::stat (target.getFullPathName().toRawUTF8(), &info) == 0)
    {
        if (! S_ISREG (info.st_mode))
            return "it is not a regular file";
        if (auto why = whyNotWritable (target, info); ! why.empty())
            return why;
    }

    // The folder the new file goes into, or the nearest one that exists on the way to it.
    auto folder = target.getParentDirectory();
    while (::stat (folder.getFullPathName().toRawUTF8(), &info) != 0)
    {
        if ((errno != ENOENT && errno != ENOTDIR) || folder.getParentDirectory() == folder)
            return "folder " + quoted (folder) + ": " + std::strerror (errno);
        folder = folder.getParentDirectory();
    }
    if (! S_ISDIR (info.st_mode))
        return quoted (folder) + " is not a folder";
    if (auto why = whyNotWritable (folder, info); ! why.empty())
        return "folder " + quoted (folder) + ": " + why;
    return {};
}

std::string replaceFileContent (const juce::File& target, const void* data, std::size_t size)
{
    struct stat existing {};
    const bool exists = ::stat (target.getFullPathName().toRawUTF8(), &existing) == 0;

    // Private while it is written; it takes the target's permissions before it takes its place.
    juce::File temporary;
    const int fd = createTemporaryBeside (target, exists ? S_IRUSR | S_IWUSR : 0666, temporary);
    if (fd < 0)
        return std::strerror (errno);

    std::string why;
    if (! writeAll (fd, static_cast<const char*> (data), size) || ::fsync (fd) != 0)
        why = std::strerror (errno);
    else if (exists && ::fchmod (fd, existing.st_mode & 07777) != 0)
        why = std::strerror (errno);
    else if (exists && (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()))
    {
        // Only a privileged process may give the file back to its owner; for others it stays theirs.
        [[maybe_unused]] const int owned = ::fchown (fd, existing.st_uid, existing.st_gid);
    }
    if (::close (fd) != 0 && why.empty())
        why = std::strerror (errno);
    if (why.empty() && ::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        why = std::strerror (errno);
    if (! why.empty())
    {
        ::unlink (temporary.getFullPathName().toRawUTF8());
        return why;
    }

    // The new name lasts only once the folder's own entry is on the disk.
    if (const int folder = ::open (target.getParentDirectory().getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
        folder >= 0)
    {
        ::fsync (folder);
        ::close (folder);
    }
    return {};
}
#else
std::string whyNotReplaceable (const juce::File& target)
{
    if (target.exists() && ! target.hasWriteAccess())
        return "read-only";
    auto folder = target.getParentDirectory();
    while (! folder.exists() && folder.getParentDirectory() != folder)
        folder = folder.getParentDirectory();
    return folder.hasWriteAccess() ? std::string() : "folder '" + folder.getFullPathName().toStdString() + "' is read-only";
}

std::string replaceFileContent (const juce::File& target, const void* data, std::size_t size)
{
    return target.replaceWithData (data, size) ? std::string() : std::string ("the file cannot be replaced");
}
#endif
} // namespace qlk::files
