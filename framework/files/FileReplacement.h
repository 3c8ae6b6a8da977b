#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <string>

namespace qlk::files
{
// Why this process may not replace the regular file `target` (or create it, with any folders
// missing on the way), or empty when it may. Beyond what the system refuses, a file or folder with
// no write permission for anybody counts as made read-only on purpose, also for the superuser,
// whom the system never refuses.
std::string whyNotReplaceable (const juce::File& target);

// Replaces `target`, a regular file or none, in its existing folder, atomically: the bytes go
// into a new file beside it, which then takes its name. The file keeps its permissions (and, where
// this process may set it, its owner); a new one gets what the process's umask leaves. Empty on
// success, otherwise why not; `target` is then as it was.
std::string replaceFileContent (const juce::File& target, const void* data, std::size_t size);
} // namespace qlk::files
