#include "RenderFixtures.h"

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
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

    static std::vector<std::string> namesIn (const juce::File& device, const juce::File& folder)
    {
        if (device.getParentDirectory() == folder)
            return { device.getFileName().toStdString() };
        return {};
    }

    juce::File input;
    juce::MemoryBlock reference;
};

// A FIFO is written straight through, in order, and stays a FIFO: what its reader gets is the
// very file an ordinary render writes.
TEST_F (OutputKinds, FifoGetsTheRenderedFileAndStaysAFifo)
{
    const auto fifo = file ("render.fifo");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0644), 0);
    const auto before = identityOf (fifo);

    // Opened without waiting, before the render starts, so that a render that never opens
    // the FIFO cannot hang the test.
    const int reader = ::open (fifo.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE (reader, 0);
    RenderProcess process ({ path (input), path (fifo) }, {});
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (60);
    for (bool exited = false; std::chrono::steady_clock::now() < deadline;)
    {
        char chunk[65536];
        const auto n = ::read (reader, chunk, sizeof (chunk));
        if (n > 0)
            received.append (chunk, static_cast<std::size_t> (n));
        else if (exited)
            break; // the writer is gone and everything it wrote has been read
        else
        {
            exited = process.hasExited();
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }
    ::close (reader);
    const auto run = process.wait();

    EXPECT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (identityOf (fifo), before);
    EXPECT_TRUE (juce::MemoryBlock (received.data(), received.size()) == reference)
        << received.size() << " bytes, the ordinary render has " << reference.getSize();
    EXPECT_TRUE (strayBeside ({ "render.fifo" }).empty());
}

// A device is written through, never replaced by a file.
TEST_F (OutputKinds, NullDeviceIsWrittenThroughAndStaysADevice)
{
    const auto device = characterDevice ("null");
    const auto before = identityOf (device);
    ASSERT_EQ (before.type, static_cast<unsigned> (S_IFCHR));

    const auto run = runRender ({ path (input), path (device) });
    EXPECT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (identityOf (device), before);
    EXPECT_TRUE (strayBeside (namesIn (device, folder)).empty());
}

TEST_F (OutputKinds, FullDeviceFailsWithTheSystemsReason)
{
    const auto device = characterDevice ("full");
    const auto before = identityOf (device);
    ASSERT_EQ (before.type, static_cast<unsigned> (S_IFCHR));

    const auto run = runRender ({ path (input), path (device) });
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_NE (run.err.find ("No space left on device"), std::string::npos) << run.err;
    EXPECT_EQ (identityOf (device), before);
    EXPECT_TRUE (strayBeside (namesIn (device, folder)).empty());
}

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
    const auto targetsLeft = juce::File (file ("targets")).findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    ASSERT_EQ (targetsLeft.size(), 1) << "a temporary file left beside the target";
    EXPECT_EQ (targetsLeft[0], target);
}

INSTANTIATE_TEST_SUITE_P (
    Cases, LinkedOutputs,
    testing::Values (LinkCase { "ToAFileInAnotherFolder", { { "out.wav", "targets/render.wav" } }, "targets/render.wav", true },
                     LinkCase { "ThroughAChain",
                                { { "second.wav", "targets/render.wav" }, { "out.wav", "second.wav" } },
                                "targets/render.wav", true },
                     LinkCase { "ToAFileNotYetThere", { { "out.wav", "targets/new.wav" } }, "targets/new.wav", false }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
} // namespace rendertest
