#pragma once

#include <juce_core/juce_core.h>

namespace qlk::files
{
// An exclusive advisory lock on a folder (flock), held while this exists, so that programs which
// read, change and replace a file in it do so one at a time. It waits a bounded time for another
// holder; past that, or where the folder cannot be opened, it holds nothing and the work goes on
// unlocked.
class FolderLock
{
public:
    explicit FolderLock (const juce::File& folder);
    ~FolderLock();

    bool held() const { return isHeld; }

    FolderLock (const FolderLock&) = delete;
    FolderLock& operator= (const FolderLock&) = delete;

private:
    int fd = -1;
    bool isHeld = false;
};
} // namespace qlk::files
