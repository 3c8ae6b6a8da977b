#pragma once

#include <filesystem>
#include <string>

namespace daw
{
// The LV2 path the tests give a host: the folder of the build's bundle and `folder`, into which
// this links the system's LV2 specifications that a user's host finds beside its plug-ins
// (lv2core's plug-in classes, the units with their display formats; Debian's lv2-dev). No other
// plug-in is on it. Empty, with the reason in `problem`, when the links cannot be made.
std::string hostLv2Path (const std::filesystem::path& folder, std::string& problem);
} // namespace daw
