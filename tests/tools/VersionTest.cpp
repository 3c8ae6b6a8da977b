#include "RenderFixtures.h"

namespace rendertest
{
namespace
{
// Read from the file the build takes the version from, not from the macro the program uses, so
// that a version lost or changed on its way into the program shows.
std::string versionInTheVersionFile()
{
    return juce::File (CORVID_VERSION_FILE).loadFileAsString().trim().toStdString();
}

TEST (Version, PrintsTheProgramNameAndTheProductVersion)
{
    const auto version = versionInTheVersionFile();
    ASSERT_FALSE (version.empty());

    const std::vector<std::vector<std::string>> lines {
        { "--version" },
        // Asking for the version beats a mistake elsewhere on the line, as asking for help does.
        { "--bogus", "--version" },
        { "--block-size", "0", "--version", "missing.wav" },
    };
    for (const auto& arguments : lines)
    {
        SCOPED_TRACE (testing::PrintToString (arguments));
        const auto run = runRender (arguments);
        EXPECT_EQ (run.exitCode, 0);
        EXPECT_EQ (run.out, "corvid-render " + version + "\n");
        EXPECT_EQ (run.err, "");
    }
}

TEST (Version, HelpWinsOverItAndMentionsIt)
{
    const auto run = runRender ({ "--version", "--help" });
    EXPECT_EQ (run.exitCode, 0);
    EXPECT_EQ (run.out.rfind ("Usage: corvid-render", 0), 0u) << run.out;
    EXPECT_NE (run.out.find ("corvid-render --version\n"), std::string::npos) << run.out;
    EXPECT_NE (run.out.find ("  --version  "), std::string::npos) << run.out;
}
} // namespace
} // namespace rendertest
