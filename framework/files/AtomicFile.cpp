#include "AtomicFile.h"

#ifndef _WIN32
#include "Paths.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace qlk::files
{
namespace
{
// Short, so that beside any name the folder takes there is room for it.
constexpr const char* kTemporaryPrefix = ".tmp-";
constexpr int kNameAttempts = 100;

std::string randomSuffix()
{
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[8];
    if (::getrandom (random, sizeof (random), 0) != static_cast<ssize_t> (sizeof (random)))
    {
        std::random_device device;
        for (auto& byte : random)
            byte = static_cast<unsigned char> (device());
    }
    std::string suffix;
    for (const auto byte : random)
        suffix += kAlphabet[byte % (sizeof (kAlphabet) - 1)];
    return suffix;
}

// The owner and group first: changing them clears set-ID bits. A user who may not give the file
// away may still keep its group; neither is needed for the file to be written.
std::string takeOverMode (int fd, const struct stat& replaced)
{
    const auto keepGroupOnly = static_cast<uid_t> (-1);
    if (::fchown (fd, replaced.st_uid, replaced.st_gid) != 0 && ::fchown (fd, keepGroupOnly, replaced.st_gid) != 0)
        errno = 0; // the writer's, then, as a new file would be
    if (::fchmod (fd, replaced.st_mode & 0777) != 0)
        return std::strerror (errno);
    return {};
}
} // namespace

AtomicFile::AtomicFile (int folderDescriptor, std::string temporaryName, std::string target, int descriptor)
    : folder (folderDescriptor),
      temporary (std::move (temporaryName)),
      targetName (std::move (target)),
      fd (descriptor)
{}

std::unique_ptr<AtomicFile> AtomicFile::create (const std::string& target, std::string& error)
{
    const auto folderName = folderOf (target);
    const int folder = ::open (folderName.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
    {
        error = std::strerror (errno);
        return nullptr;
    }
    auto targetName = lastNameOf (target);
    struct stat replaced = {};
    const bool replacing = ::fstatat (folder, targetName.c_str(), &replaced, 0) == 0 && S_ISREG (replaced.st_mode);

    for (int attempt = 0; attempt < kNameAttempts; ++attempt)
    {
        auto name = kTemporaryPrefix + randomSuffix();
        // Private until it is complete, when it replaces a file; a new file gets the umask's say.
        const int fd = ::openat (folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                                 replacing ? 0600 : 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
        {
            error = std::strerror (errno);
            ::close (folder);
            return nullptr;
        }
        std::unique_ptr<AtomicFile> file (new AtomicFile (folder, std::move (name), std::move (targetName), fd));
        if (replacing)
            if (error = takeOverMode (file->fd, replaced); ! error.empty())
                return nullptr;
        return file;
    }
    error = "no unused temporary name in '" + folderName + "'";
    ::close (folder);
    return nullptr;
}

AtomicFile::~AtomicFile()
{
    if (fd >= 0)
        ::close (fd);
    if (! committed)
        ::unlinkat (folder, temporary.c_str(), 0);
    ::close (folder);
}

int AtomicFile::takeDescriptor() { return std::exchange (fd, -1); }

std::string AtomicFile::commit()
{
    if (::renameat (folder, temporary.c_str(), folder, targetName.c_str()) != 0)
        return std::strerror (errno);
    committed = true;

    // The new name lasts only once the folder's own entry is on the disk; a folder opened with
    // O_PATH cannot be synced, so it is opened again for that.
    if (const int entries = ::openat (folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); entries >= 0)
    {
        ::fsync (entries);
        ::close (entries);
    }
    return {};
}
} // namespace qlk::files
#endif
