/*
 * Decides how an output path has to be written before anything is opened. It walks symbolic links
 * one at a time to the final target, then sorts that target into replaceable file, write-through
 * device or error. Nothing is created or changed here, and callers must check the error before
 * using the file.
 */
#include "OutputTarget.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace crvd::render
{
namespace
{
constexpr int kMaxLinksFollowed = 40; // as the kernel allows

std::string quoted (const juce::File& file) { return "'" + file.getFullPathName().toStdString() + "'"; }

// The link's content, resolved against the link's own folder when it is relative.
std::optional<juce::File> linkTarget (const juce::File& link)
{
    char text[PATH_MAX];
    const auto length = ::readlink (link.getFullPathName().toRawUTF8(), text, sizeof (text));
    // readlink adds no terminator and cuts long text silently, so a completely filled buffer
    // counts as a failure.
    if (length <= 0 || static_cast<std::size_t> (length) >= sizeof (text))
        return std::nullopt;
    return link.getParentDirectory().getChildFile (juce::String::fromUTF8 (text, static_cast<int> (length)));
}
} // namespace

OutputTarget findOutputTarget (const juce::File& named)
{
    OutputTarget target;
    const auto cannot = "cannot write " + quoted (named) + ": ";

    auto file = named;
    // Up to 40 links are followed; a 41st is an error, which also ends a cycle of links.
    for (int followed = 0;; ++followed)
    {
        struct stat info {};
        // lstat looks at the link itself; stat would jump to its target and hide the path that
        // must be replaced.
        if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
        {
            if (errno != ENOENT)
            {
                target.error = cannot + std::strerror (errno);
                return target;
            }
            // A new file, possibly the missing target of a link: created beside where it belongs.
            const auto folder = file.getParentDirectory();
            // Only the folder has to exist, as the file itself is still to be created.
            if (! folder.isDirectory())
                target.error = cannot + "folder " + quoted (folder) + " does not exist";
            target.file = file;
            return target;
        }

        if (S_ISLNK (info.st_mode))
        {
            const auto next = linkTarget (file);
            if (! next || followed == kMaxLinksFollowed)
            {
                target.error = cannot + "the symbolic link cannot be followed";
                return target;
            }
            file = *next;
            continue;
        }

        target.file = file;
        if (S_ISDIR (info.st_mode))
            target.error = cannot + "it is a folder";
        else if (S_ISCHR (info.st_mode) || S_ISBLK (info.st_mode) || S_ISFIFO (info.st_mode))
            target.kind = OutputTarget::Kind::writeThrough;
        else if (! S_ISREG (info.st_mode))
            target.error = cannot + "it is neither a file, a device nor a FIFO";
        return target;
    }
}

bool isSameFile (const juce::File& a, const juce::File& b)
{
    // stat follows links, and device plus inode identify a file whatever its path. An output that
    // does not exist yet makes stat fail, so it never matches.
    struct stat first {}, second {};
    return ::stat (a.getFullPathName().toRawUTF8(), &first) == 0 && ::stat (b.getFullPathName().toRawUTF8(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
} // namespace crvd::render
