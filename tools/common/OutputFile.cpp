#include "OutputFile.h"

#include "DescriptorStream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace crvd::tools
{
namespace
{
// Short, so that beside any name the folder takes there is room for it.
constexpr const char* kTemporaryPrefix = ".corvid-";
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

AtomicFile::AtomicFile (int folderDescriptor, std::string temporary, std::string target, int descriptor)
    : folder (folderDescriptor), temporaryName (std::move (temporary)), targetName (std::move (target)), fd (descriptor)
{
    removal.emplace (folder, temporaryName.c_str());
}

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
    struct stat replaced {};
    const bool replacing = ::fstatat (folder, targetName.c_str(), &replaced, 0) == 0 && S_ISREG (replaced.st_mode);

    for (int attempt = 0; attempt < kNameAttempts; ++attempt)
    {
        auto name = kTemporaryPrefix + randomSuffix();
        std::unique_ptr<AtomicFile> file;
        {
            const SignalsHeld held; // created and registered for removal with no moment between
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
            file.reset (new AtomicFile (folder, std::move (name), std::move (targetName), fd));
        }
        if (replacing)
            if (error = takeOverMode (file->fd, replaced); ! error.empty())
                return nullptr;
        return file;
    }
    error = "no unused temporary name in " + quoted (folderName);
    ::close (folder);
    return nullptr;
}

AtomicFile::~AtomicFile()
{
    if (fd >= 0)
        ::close (fd);
    if (removal)
        ::unlinkat (folder, temporaryName.c_str(), 0);
    removal.reset(); // before the folder's descriptor, which it names, is closed
    ::close (folder);
}

int AtomicFile::takeDescriptor() { return std::exchange (fd, -1); }

std::string AtomicFile::commit()
{
    if (::renameat (folder, temporaryName.c_str(), folder, targetName.c_str()) != 0)
        return std::strerror (errno);
    removal.reset();
    return {};
}

OpenedOutput openOutput (const OutputTarget& target, const std::string& named)
{
    OpenedOutput opened;
    opened.status = std::make_shared<WriteStatus>();
    if (! target.error.empty())
    {
        opened.error = target.error;
        return opened;
    }

    const auto cannot = "cannot write " + quoted (named) + ": ";
    if (target.kind == OutputTarget::Kind::writeThrough)
    {
        // Opened for writing only, never created or truncated: a FIFO waits for its reader, as a
        // shell redirection does, and an interruption ends the wait.
        for (;;)
        {
            const int fd = ::open (target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            if (fd >= 0)
            {
                opened.stream
                    = std::make_unique<DescriptorStream> (fd, DescriptorStream::Kind::sequential, opened.status);
                return opened;
            }
            if (errno == EINTR && interruptingSignal() == 0)
                continue;
            opened.error = cannot + (errno == EINTR ? "interrupted while waiting for a reader" : std::strerror (errno));
            return opened;
        }
    }

    std::string why;
    auto file = AtomicFile::create (target.path, why);
    if (file == nullptr)
    {
        opened.error = cannot + why;
        return opened;
    }
    opened.stream
        = std::make_unique<DescriptorStream> (file->takeDescriptor(), DescriptorStream::Kind::file, opened.status);
    opened.file = std::move (file);
    return opened;
}

std::string writeFailure (const std::string& named, const WriteStatus& status)
{
    return "writing " + quoted (named) + " failed: " + status.reason;
}

std::string interruptedMessage (int signal, const std::string& named)
{
    return "interrupted by " + signalName (signal) + "; " + quoted (named) + " was not written";
}

std::string writeOutputFile (const std::string& named, const void* data, size_t size)
{
    if (const int signal = interruptingSignal(); signal != 0)
        return interruptedMessage (signal, named);
    auto output = openOutput (findOutputTarget (named), named);
    if (output.stream == nullptr)
        return output.error;
    output.stream->write (data, size);
    output.stream.reset(); // syncs and closes
    if (const int signal = interruptingSignal(); signal != 0)
        return interruptedMessage (signal, named);
    if (output.status->failed)
        return writeFailure (named, *output.status);
    if (auto error = output.commit(); ! error.empty())
        return "cannot replace " + quoted (named) + ": " + error;
    return {};
}
} // namespace crvd::tools
