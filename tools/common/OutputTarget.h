#pragma once

#include <string>

namespace crvd::tools
{
// What writing to a path named on the command line means. Paths are bytes, passed to the system
// as they are (a name need not be UTF-8). A regular file (or a new one) is replaced atomically;
// a symbolic link keeps pointing where it did and its final target is replaced instead; a
// device or FIFO is written straight through, since renaming a file over it would destroy it.
// An existing file that the user may not write is refused, as a shell's `>` would refuse it.
struct OutputTarget
{
    enum class Kind
    {
        replaceFile,
        writeThrough
    };

    Kind kind = Kind::replaceFile;
    std::string path;  // the file to replace (a link's final target) or the device or FIFO to open
    std::string error; // set when nothing can be written there
};

OutputTarget findOutputTarget (const std::string& named);

// Whether two targets end at the same file, also when it does not exist yet.
bool isSameDestination (const OutputTarget& a, const OutputTarget& b);

// A path as messages show it: in single quotes, its bytes as they are.
std::string quoted (const std::string& path);
} // namespace crvd::tools
