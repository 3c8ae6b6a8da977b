#include "RenderFixtures.h"
#include "support/CaseTable.h"

#include <sys/stat.h>
#include <unistd.h>

namespace rendertest
{
namespace
{
class OutputKinds : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        input = writeFixture ("in.wav", 2, 6000);
        // The same render into an ordinary new file: what every other kind of output must hold.
        const auto run = runRender ({ path (input), path (file ("reference.wav")) });
        ASSERT_EQ (run.exitCode, 0) << run.err;
        ASSERT_TRUE (file ("reference.wav").loadFileAsData (reference));
    }

    // The folder's names other than the fixture's, the reference and those given.
    std::vector<std::string> strayBeside (std::vector<std::string> names) const
    {
        names.push_back ("in.wav");
        names.push_back ("reference.wav");
        return strayFiles (names);
    }

    juce::File input;
    juce::MemoryBlock reference;
};

// Devices, FIFOs and a link to a file elsewhere, for corvid-render's OUTPUT among every writer of
// a file: tests/tools/common/OutputRulesTest.cpp. Here, the links of other shapes.
struct LinkCase
{
    const char* name;
    std::vector<std::pair<std::string, std::string>> links; // name, what it points to, made in order
    const char* finalTarget;                                // relative to the test folder
    bool targetExists;
};

void PrintTo (const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkedOutputs : public OutputKinds, public testing::WithParamInterface<LinkCase>
{
};

// The link keeps pointing where it did; the file at the end of it is replaced atomically, its
// temporary file beside it, not beside the link.
TEST_P (LinkedOutputs, ReplaceTheFileTheyPointToAndStayLinks)
{
    const auto& c = GetParam();
    ASSERT_TRUE (file ("targets").createDirectory());
    const auto target = file (c.finalTarget);
    if (c.targetExists)
    {
        ASSERT_TRUE (target.replaceWithText ("an older render"));
    }
    for (const auto& [link, pointsTo] : c.links)
        ASSERT_EQ (::symlink (pointsTo.c_str(), file (link).getFullPathName().toRawUTF8()), 0) << link;

    const auto run = runRender ({ path (input), path (file (c.links.back().first)) });
    ASSERT_EQ (run.exitCode, 0) << run.err;

    std::vector<std::string> expected { "targets" };
    for (const auto& [link, pointsTo] : c.links)
    {
        EXPECT_EQ (identityOf (file (link)).type, static_cast<unsigned> (S_IFLNK)) << link;
        EXPECT_EQ (file (link).getNativeLinkedTarget().toStdString(), pointsTo) << link;
        expected.push_back (link);
    }
    juce::MemoryBlock written;
    ASSERT_TRUE (target.loadFileAsData (written));
    EXPECT_TRUE (written == reference);
    EXPECT_TRUE (strayBeside (expected).empty());
    const auto targetsLeft = juce::File (file ("targets"))
                                 .findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    ASSERT_EQ (targetsLeft.size(), 1) << "a temporary file left beside the target";
    EXPECT_EQ (targetsLeft[0], target);
}

INSTANTIATE_TEST_SUITE_P (
    Cases, LinkedOutputs,
    testing::Values (
        LinkCase { "ToAFileInAnotherFolder", { { "out.wav", "targets/render.wav" } }, "targets/render.wav", true },
        LinkCase { "ThroughAChain",
                   { { "second.wav", "targets/render.wav" }, { "out.wav", "second.wav" } },
                   "targets/render.wav",
                   true },
        LinkCase { "ToAFileNotYetThere", { { "out.wav", "targets/new.wav" } }, "targets/new.wav", false }),
    testsupport::CaseName());
} // namespace
} // namespace rendertest
