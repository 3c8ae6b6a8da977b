/*
 * Builds a search path of two folders: the one that holds the built bundle, then `folder`, filled
 * with links to the system's core.lv2 and units.lv2. An empty result goes with a reason in
 * `problem`.
 */
#include "HostLv2Path.h"

namespace daw
{
std::string hostLv2Path (const std::filesystem::path& folder, std::string& problem)
{
    namespace fs = std::filesystem;
    const fs::path specifications ("/usr/lib/lv2");
    std::error_code error;
    fs::create_directories (folder, error);
    for (const auto* bundle : { "core.lv2", "units.lv2" })
    {
        if (! fs::is_regular_file (specifications / bundle / "manifest.ttl"))
        {
            problem = (specifications / bundle).string()
                      + " is missing (Debian package lv2-dev, see tools/install-deps.sh)";
            return {};
        }
        // An entry that already resolves is kept, so a second call on the same folder works.
        if (! fs::exists (folder / bundle))
            fs::create_directory_symlink (specifications / bundle, folder / bundle, error);
    }
    if (error)
    {
        problem = "cannot link the LV2 specifications into " + folder.string() + ": " + error.message();
        return {};
    }
    return fs::path (CORVID_LV2_BUNDLE).parent_path().string() + ":" + folder.string();
}
} // namespace daw
