#pragma once

#include <cstddef>
#include <string>

namespace qlk::files
{
// Why this process may not replace the regular file `target` (or create it, with any folders
// missing on the way), or empty when it may; the rule on write permission is whyNotWritable's.
std::string whyNotReplaceable (const std::string& target);

// Replaces `target`, a regular file or none, in its existing folder, atomically, as AtomicFile
// does: the file keeps its permissions (and, where this process may set them, its owner and
// group); a new one gets what the process's umask leaves. Empty on success, otherwise why not;
// `target` is then as it was.
std::string replaceFileContent (const std::string& target, const void* data, std::size_t size);
} // namespace qlk::files
