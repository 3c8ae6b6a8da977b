/*
 * Takes an exclusive flock on an opened folder by polling, and gives it up by closing the
 * descriptor; on Windows nothing is locked.
 */
#include "FolderLock.h"

#if ! JUCE_WINDOWS
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace qlk::files
{
#if ! JUCE_WINDOWS
namespace
{
constexpr int kAttempts = 150;
constexpr int kPauseMs = 20;
} // namespace

FolderLock::FolderLock (const juce::File& folder)
{
    fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // 150 tries with a 20 ms pause after each give up after about 3 seconds, leaving isHeld false.
    for (int attempt = 0; fd >= 0 && attempt < kAttempts; ++attempt)
    {
        if (::flock (fd, LOCK_EX | LOCK_NB) == 0)
        {
            isHeld = true;
            return;
        }
        // Only a lock held elsewhere or an interrupted call is worth another try.
        if (errno != EWOULDBLOCK && errno != EINTR)
            return;
        juce::Thread::sleep (kPauseMs);
    }
}

FolderLock::~FolderLock()
{
    if (fd >= 0)
        ::close (fd); // and with it the lock
}
#else
FolderLock::FolderLock (const juce::File&) {}
FolderLock::~FolderLock() = default;
#endif
} // namespace qlk::files
