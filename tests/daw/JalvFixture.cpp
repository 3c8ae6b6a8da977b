/*
 * Gives each test a temporary folder, then the LV2 path and the JACK server that are set up in it,
 * and turns these into jalv's environment. jalvEnvironment reads `jack`, so it needs a SetUp that
 * succeeded.
 */
#include "JalvFixture.h"

#include "HostLv2Path.h"

#include "support/ChildProcess.h"

#include <cstdlib>

namespace daw
{
void JalvFixture::SetUp()
{
    // mkdtemp overwrites the X's in place, so this string holds the folder's real name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "corvid-jalv-test-XXXXXX").string();
    ASSERT_NE (mkdtemp (pattern.data()), nullptr);
    folder = pattern;
    std::string failure;
    lv2Path = hostLv2Path (folder / "lv2", failure);
    ASSERT_FALSE (lv2Path.empty()) << failure;
    jack = e2e::JackServer::start (folder.string(), failure);
    ASSERT_NE (jack, nullptr) << failure;
}

void JalvFixture::TearDown()
{
    // The server was started on the folder, so it ends before the folder is removed.
    jack.reset();
    std::error_code ignored;
    if (! folder.empty())
        std::filesystem::remove_all (folder, ignored);
}

std::vector<std::string> JalvFixture::jalvEnvironment (const std::string& display) const
{
    auto variables = testsupport::baseEnvironment();
    variables.push_back ("DISPLAY=" + display);
    variables.push_back ("JACK_DEFAULT_SERVER=" + jack->serverName());
    variables.push_back ("LV2_PATH=" + lv2Path);
    variables.push_back ("HOME=" + folder.string());
    variables.push_back ("XDG_CONFIG_HOME=" + (folder / "config").string());
    // GTK keeps its file dialog's settings in memory, not through a desktop session's dconf.
    variables.push_back ("GSETTINGS_BACKEND=memory");
    return variables;
}
} // namespace daw
