#include "OutputTarget.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace crvd::tools
{
namespace
{
constexpr int kMaxLinksFollowed = 40; // as the kernel allows

// The link's content, resolved against the link's own folder when it is relative.
std::optional<std::string> linkTarget (const std::string& link)
{
    char text[PATH_MAX];
    const auto length = ::readlink (link.c_str(), text, sizeof (text));
    if (length <= 0 || static_cast<std::size_t> (length) >= sizeof (text))
        return std::nullopt;
    std::string target (text, static_cast<std::size_t> (length));
    if (target.front() == '/')
        return target;
    return folderOf (link) + "/" + target;
}

// Where a file is: its device and inode when it exists, otherwise its folder's and its name.
struct Place
{
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;
    bool known = false;

    bool operator== (const Place& other) const
    {
        return known && other.known && device == other.device && inode == other.inode && name == other.name;
    }
};

Place placeOf (const std::string& path)
{
    struct stat info {};
    if (::stat (path.c_str(), &info) == 0)
        return { info.st_dev, info.st_ino, {}, true };
    if (errno != ENOENT || ::stat (folderOf (path).c_str(), &info) != 0)
        return {};
    return { info.st_dev, info.st_ino, lastNameOf (path), true };
}
} // namespace

std::string quoted (const std::string& path) { return "'" + path + "'"; }

std::string folderOf (const std::string& path)
{
    const auto slash = path.find_last_of ('/');
    if (slash == std::string::npos)
        return ".";
    const auto end = path.find_last_not_of ('/', slash);
    return end == std::string::npos ? "/" : path.substr (0, end + 1);
}

std::string lastNameOf (const std::string& path)
{
    const auto slash = path.find_last_of ('/');
    return slash == std::string::npos ? path : path.substr (slash + 1);
}

OutputTarget findOutputTarget (const std::string& named)
{
    OutputTarget target;
    const auto cannot = "cannot write " + quoted (named) + ": ";

    auto path = named;
    for (int followed = 0;; ++followed)
    {
        struct stat info {};
        if (::lstat (path.c_str(), &info) != 0)
        {
            if (errno != ENOENT)
            {
                target.error = cannot + std::strerror (errno);
                return target;
            }
            // A new file, possibly the missing target of a link: created beside where it belongs.
            const auto folder = folderOf (path);
            struct stat folderInfo {};
            if (lastNameOf (path).empty())
                target.error = cannot + "it names a folder";
            else if (::stat (folder.c_str(), &folderInfo) != 0 || ! S_ISDIR (folderInfo.st_mode))
                target.error = cannot + "folder " + quoted (folder) + " does not exist";
            target.path = path;
            return target;
        }

        if (S_ISLNK (info.st_mode))
        {
            const auto next = linkTarget (path);
            if (! next || followed == kMaxLinksFollowed)
            {
                target.error = cannot + "the symbolic link cannot be followed";
                return target;
            }
            path = *next;
            continue;
        }

        target.path = path;
        if (S_ISDIR (info.st_mode))
            target.error = cannot + "it is a folder";
        else if (S_ISCHR (info.st_mode) || S_ISBLK (info.st_mode) || S_ISFIFO (info.st_mode))
            target.kind = OutputTarget::Kind::writeThrough;
        else if (! S_ISREG (info.st_mode))
            target.error = cannot + "it is neither a file, a device nor a FIFO";
        // The rename would replace it all the same; a shell's `>` would not.
        else if (::faccessat (AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
            target.error = cannot + std::strerror (errno);
        return target;
    }
}

bool isSameFile (const std::string& a, const std::string& b)
{
    struct stat first {}, second {};
    return ::stat (a.c_str(), &first) == 0 && ::stat (b.c_str(), &second) == 0 && first.st_dev == second.st_dev
           && first.st_ino == second.st_ino;
}

bool isSameDestination (const OutputTarget& a, const OutputTarget& b) { return placeOf (a.path) == placeOf (b.path); }
} // namespace crvd::tools
