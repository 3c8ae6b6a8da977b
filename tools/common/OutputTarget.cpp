#include "OutputTarget.h"

#include "framework/files/Paths.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace crvd::tools
{
namespace
{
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
    struct stat info = {};
    if (::stat (path.c_str(), &info) == 0)
        return { info.st_dev, info.st_ino, {}, true };
    if (errno != ENOENT || ::stat (qlk::files::folderOf (path).c_str(), &info) != 0)
        return {};
    return { info.st_dev, info.st_ino, qlk::files::lastNameOf (path), true };
}
} // namespace

std::string quoted (const std::string& path) { return "'" + path + "'"; }

OutputTarget findOutputTarget (const std::string& named)
{
    namespace fs = std::filesystem;
    OutputTarget target;
    const auto cannot = "cannot write " + quoted (named) + ": ";

    const auto end = qlk::files::followLinks (named);
    target.path = end.path;
    if (! end.error.empty())
    {
        target.error = cannot + end.error;
        return target;
    }

    switch (end.type)
    {
        case fs::file_type::not_found:
        {
            // A new file, possibly the missing target of a link: created beside where it belongs.
            const auto folder = qlk::files::folderOf (end.path);
            if (qlk::files::lastNameOf (end.path).empty())
                target.error = cannot + "it names a folder";
            else if (qlk::files::followLinks (folder).type != fs::file_type::directory)
                target.error = cannot + "folder " + quoted (folder) + " does not exist";
            break;
        }
        case fs::file_type::directory: target.error = cannot + "it is a folder"; break;
        case fs::file_type::character:
        case fs::file_type::block:
        case fs::file_type::fifo: target.kind = OutputTarget::Kind::writeThrough; break;
        // The rename would replace it all the same; a shell's `>` would not, and neither does a
        // file made read-only on purpose get replaced by a superuser's run.
        case fs::file_type::regular:
            if (const auto why = qlk::files::whyNotWritable (end.path); ! why.empty())
                target.error = cannot + why;
            break;
        case fs::file_type::socket:
        case fs::file_type::symlink: // followLinks follows every link; one it cannot is an error above
        case fs::file_type::none:
        case fs::file_type::unknown:
        default: target.error = cannot + "it is neither a file, a device nor a FIFO"; break;
    }
    return target;
}

bool isSameDestination (const OutputTarget& a, const OutputTarget& b) { return placeOf (a.path) == placeOf (b.path); }
} // namespace crvd::tools
