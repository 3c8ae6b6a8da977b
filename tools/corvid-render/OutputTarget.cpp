/*
 * Works out how a path given for output has to be written, judging by what stands at the end of
 * its links, and tells whether two paths lead to one file.
 */
#include "OutputTarget.h"

#include "framework/files/LinkTarget.h"

#include <sys/stat.h>

namespace crvd::render
{
namespace
{
std::string quoted (const juce::File& file) { return "'" + file.getFullPathName().toStdString() + "'"; }
} // namespace

OutputTarget findOutputTarget (const juce::File& named)
{
    namespace fs = std::filesystem;
    // Starts as replaceFile, which serves a new file as well as a regular one, so only the device
    // and FIFO cases set a kind.
    OutputTarget target;
    const auto cannot = "cannot write " + quoted (named) + ": ";

    const auto end = qlk::files::followLinks (named);
    target.file = end.file;
    if (! end.error.empty())
    {
        target.error = cannot + end.error;
        return target;
    }

    switch (end.type)
    {
        case fs::file_type::not_found:
            // A new file, possibly the missing target of a link: created beside where it belongs.
            if (const auto folder = end.file.getParentDirectory(); ! folder.isDirectory())
                target.error = cannot + "folder " + quoted (folder) + (folder.exists() ? " is a file" : " does not exist");
            break;
        case fs::file_type::regular:
            break;
        case fs::file_type::directory:
            target.error = cannot + "it is a folder";
            break;
        case fs::file_type::character:
        case fs::file_type::block:
        case fs::file_type::fifo:
            target.kind = OutputTarget::Kind::writeThrough;
            break;
        default:
            target.error = cannot + "it is neither a file, a device nor a FIFO";
            break;
    }
    return target;
}

bool isSameFile (const juce::File& a, const juce::File& b)
{
    // stat follows links, so a link and its target give the same pair of numbers. Both numbers
    // must match, because an inode number is unique only within one device; a path that stat
    // cannot read makes the answer false.
    struct stat first {}, second {};
    return ::stat (a.getFullPathName().toRawUTF8(), &first) == 0 && ::stat (b.getFullPathName().toRawUTF8(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
} // namespace crvd::render
