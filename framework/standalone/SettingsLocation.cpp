/*
 * Chooses the base folder and appends the application's name.
 */
#include "SettingsLocation.h"

namespace qlk::standalone
{
std::string xdgSettingsFolder (std::string_view applicationName, std::string_view xdgConfigHome)
{
    std::string base = "~/.config";
    if (! xdgConfigHome.empty() && xdgConfigHome.front() == '/')
    {
        base.assign (xdgConfigHome);
        // Stops at one character so that the root survives: "/cfg//" becomes "/cfg", but "/"
        // stays.
        while (base.size() > 1 && base.back() == '/')
            base.pop_back();
    }

    if (base.back() != '/')
        base += '/';
    return base + std::string (applicationName);
}
} // namespace qlk::standalone
