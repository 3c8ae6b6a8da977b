#pragma once

#include <memory>
#include <string>

namespace qlk::files
{
// A file written under a short hidden temporary name in its target's folder (so that any name the
// folder takes has a temporary that fits) and renamed over the target only by commit(), so that
// work that fails or is interrupted never leaves a truncated file in its place. The temporary file
// has the permission bits of the regular file it replaces and, where the process may set them, its
// owner and group; a new file has those a shell's `>` would give it. The rename gives the name a
// new file: other hard links to the old one keep the old content. Until commit(), destroying it
// removes the temporary file. POSIX systems only.
class AtomicFile
{
public:
    // Null, with the reason in `error`, when the temporary file cannot be made.
    static std::unique_ptr<AtomicFile> create (const std::string& target, std::string& error);
    ~AtomicFile();

    // The target's folder, open (O_PATH) for as long as this lives, and the temporary file's name in
    // it: what a signal handler needs to remove the file.
    int folderDescriptor() const noexcept { return folder; }
    const std::string& temporaryName() const noexcept { return temporary; }

    // The temporary file, open for writing; the caller owns it from here on.
    int takeDescriptor();

    // Renames the finished temporary file over the target and makes the new name last (the
    // folder's entry synced); empty on success, otherwise why not.
    std::string commit();

    AtomicFile (const AtomicFile&) = delete;
    AtomicFile& operator= (const AtomicFile&) = delete;

private:
    AtomicFile (int folder, std::string temporaryName, std::string targetName, int descriptor);

    int folder;
    std::string temporary, targetName;
    int fd;
    bool committed = false;
};
} // namespace qlk::files
