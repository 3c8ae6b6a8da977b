#pragma once

#include "ByteSource.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace crvd::render
{
// A regular file's bytes, read with pread from the descriptor this owns. Small reads (chunk
// headers) come from a window read ahead, so a file of many tiny chunks costs few system calls.
class FileBytes final : public ByteSource
{
public:
    FileBytes (int descriptor, std::uint64_t size, dev_t device, ino_t inode);
    ~FileBytes() override;

    FileBytes (const FileBytes&) = delete;
    FileBytes& operator= (const FileBytes&) = delete;

    std::uint64_t size() const override { return length; }
    std::size_t readAt (std::uint64_t offset, void* into, std::size_t count) const override;

    int descriptor() const { return fd; }

    // Whether `path` names this very file (another spelling, a link or a hard link to it).
    bool isNamedBy (const char* path) const;

private:
    std::size_t readFromFile (std::uint64_t offset, void* into, std::size_t count) const;

    int fd;
    std::uint64_t length;
    dev_t device;
    ino_t inode;
    mutable std::vector<char> window;
    mutable std::uint64_t windowStart = 0;
};

enum class FileProblem
{
    none,
    missing,
    folder,
    pipe,   // a FIFO or pipe: it cannot be read twice or out of order
    device, // a character or block device
    other,  // a socket, or a failed open or stat: `reason` says which
};

struct OpenedFile
{
    std::unique_ptr<FileBytes> bytes; // null when `problem` says why there are none
    FileProblem problem = FileProblem::none;
    std::string reason; // the system's words for `other`
};

// Opens a regular file by the path's bytes exactly as given: a name that is not UTF-8 reaches the
// file system untouched. A FIFO is refused without waiting for a writer to open it.
OpenedFile openForReading (const std::string& path);
} // namespace crvd::render
