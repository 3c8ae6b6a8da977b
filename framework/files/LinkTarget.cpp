#include "LinkTarget.h"

#include <system_error>

namespace qlk::files
{
namespace
{
constexpr int kMaxLinksFollowed = 40; // as the kernel allows
} // namespace

LinkTarget followLinks (const juce::File& named)
{
    namespace fs = std::filesystem;
    auto file = named;
    for (int followed = 0;; ++followed)
    {
        const fs::path path (file.getFullPathName().toStdString());
        std::error_code error;
        const auto status = fs::symlink_status (path, error);
        // Also when a folder on the way is a file: nothing can be there.
        if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
            return { file, fs::file_type::not_found, {} };
        if (error)
            return { file, fs::file_type::none, error.message() };

        if (status.type() != fs::file_type::symlink)
            return { file, status.type(), {} };

        const auto next = fs::read_symlink (path, error);
        if (error || next.empty() || followed == kMaxLinksFollowed)
            return { file, fs::file_type::none, "the symbolic link cannot be followed" };
        // Relative to the link's own folder.
        file = file.getParentDirectory().getChildFile (juce::String::fromUTF8 (next.string().c_str()));
    }
}
} // namespace qlk::files
