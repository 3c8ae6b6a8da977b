#include "framework/standalone/SettingsLocation.h"

#include <gtest/gtest.h>

namespace
{
struct FolderCase
{
    const char* xdgConfigHome;
    const char* expected;
};

TEST (XdgSettingsFolder, FollowsTheBaseDirectoryRule)
{
    const FolderCase cases[] = {
        { "", "~/.config/App" },                // unset
        { "/srv/config", "/srv/config/App" },   // absolute: used as it is
        { "/srv/config//", "/srv/config/App" }, // trailing slashes do not double up
        { "/", "/App" },
        { "relative/config", "~/.config/App" }, // relative values are invalid and ignored
        { "~/elsewhere", "~/.config/App" },     // no shell expansion either: not absolute
    };
    for (const auto& c : cases)
        EXPECT_EQ (qlk::standalone::xdgSettingsFolder ("App", c.xdgConfigHome), c.expected)
            << "XDG_CONFIG_HOME=" << c.xdgConfigHome;
}
} // namespace
