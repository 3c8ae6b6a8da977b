#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <string>

namespace standalone_fixtures
{
// What a path holds, for comparison before and after.
struct PathEntry
{
    std::filesystem::file_type type = std::filesystem::file_type::not_found;
    std::filesystem::perms permissions = std::filesystem::perms::unknown;
    juce::MemoryBlock bytes; // a file's content
    std::string linkTarget;  // a symbolic link's target

    bool operator== (const PathEntry& other) const
    {
        return type == other.type && permissions == other.permissions && bytes == other.bytes
               && linkTarget == other.linkTarget;
    }
    bool operator!= (const PathEntry& other) const { return ! operator== (other); }
};

// The path itself, not what a link there points to.
inline PathEntry entryAt (const juce::File& path)
{
    const std::filesystem::path p (path.getFullPathName().toStdString());
    std::error_code error;
    PathEntry entry;
    const auto status = std::filesystem::symlink_status (p, error);
    entry.type = status.type();
    entry.permissions = status.permissions();
    if (entry.type == std::filesystem::file_type::symlink)
        entry.linkTarget = std::filesystem::read_symlink (p, error).string();
    else if (entry.type == std::filesystem::file_type::regular)
        path.loadFileAsData (entry.bytes);
    return entry;
}
} // namespace standalone_fixtures
