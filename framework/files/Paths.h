#pragma once

#include <filesystem>
#include <string>

// Paths here are bytes, passed to the system as they are: a name need not be UTF-8.
namespace qlk::files
{
// The folder a path's last name is in ("." for a bare name, "/" at the root) and that name.
std::string folderOf (const std::string& path);
std::string lastNameOf (const std::string& path);

// Where a path leads: the path itself, or for a symbolic link (or a chain of them) the file at the
// end, which need not exist. Writing "through" a link replaces that file and leaves the link as it
// is, as editors and dotfile managers expect.
struct LinkTarget
{
    std::string path;
    std::filesystem::file_type type = std::filesystem::file_type::not_found; // of `path`; never a link
    std::string error; // set when the path cannot be followed (a loop, a folder that may not be read)
};

LinkTarget followLinks (const std::string& named);

// Why this process may not write the existing file or folder at `path`, or empty when it may.
// Beyond what the system refuses, a file or folder with no write permission for anybody counts as
// made read-only on purpose, also for the superuser, whom the system never refuses.
std::string whyNotWritable (const std::string& path);
} // namespace qlk::files
