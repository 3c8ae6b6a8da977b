#pragma once

#include <string>
#include <string_view>

namespace qlk::standalone
{
// The per-user settings folder of an application under the XDG base-directory rule:
// `xdgConfigHome`/<name> when the XDG_CONFIG_HOME value is an absolute path, otherwise
// ~/.config/<name> (a relative or empty value is ignored, as the rule says).
std::string xdgSettingsFolder (std::string_view applicationName, std::string_view xdgConfigHome);
} // namespace qlk::standalone
