// The rules every file a tool writes follows, through each program and option that writes one:
// corvid-render's OUTPUT and --state-out, and corvid-snapshot's picture.
#include "support/CaseTable.h"
#include "tools/RenderFixtures.h"

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace rendertest
{
namespace
{
constexpr const char* kOld = "an older file that must survive a failed run";

struct Writer
{
    const char* name;
    const char* program;
    // The arguments that make the program write `target`, a name in the test's folder (where in.wav
    // is, and a null device).
    std::vector<std::string> (*arguments) (const std::string& target, const std::string& nullDevice);
};

const Writer kWriters[] = {
    { "RenderOutput", CORVID_RENDER_EXECUTABLE,
      [] (const std::string& target, const std::string&) -> std::vector<std::string>
      {
          return { "--quiet", "in.wav", target };
      } },
    // The render itself goes to a device, so that only the state file meets the rule under test.
    { "RenderStateOut", CORVID_RENDER_EXECUTABLE,
      [] (const std::string& target, const std::string& nullDevice) -> std::vector<std::string>
      {
          return { "--quiet", "--state-out", target, "in.wav", nullDevice };
      } },
    { "Snapshot", CORVID_SNAPSHOT_EXECUTABLE,
      [] (const std::string& target, const std::string&) -> std::vector<std::string>
      {
          return { "--width", "460", target };
      } },
};

// Files by their names' bytes, which juce::File would not keep.
std::string contentOf (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::set<std::string> namesIn (const std::string& folder)
{
    std::set<std::string> names;
    if (auto* listing = ::opendir (folder.c_str()))
    {
        while (const auto* entry = ::readdir (listing))
            if (std::string (entry->d_name) != "." && std::string (entry->d_name) != "..")
                names.insert (entry->d_name);
        ::closedir (listing);
    }
    return names;
}

// Hidden names anywhere below `folder`: where a temporary file would be left.
std::vector<std::string> hiddenNamesBelow (const std::string& folder)
{
    std::vector<std::string> hidden;
    for (const auto& name : namesIn (folder))
    {
        const auto path = folder + "/" + name;
        struct stat info = {};
        if (name.front() == '.')
            hidden.push_back (path);
        else if (::lstat (path.c_str(), &info) == 0 && S_ISDIR (info.st_mode))
            for (auto& below : hiddenNamesBelow (path))
                hidden.push_back (std::move (below));
    }
    return hidden;
}

// Compared without printing them: a picture or a render is too long to read.
testing::AssertionResult holds (const std::string& path, const std::string& expected)
{
    const auto actual = contentOf (path);
    if (actual == expected)
        return testing::AssertionSuccess();
    const auto shown = [] (const std::string& bytes)
    {
        return std::to_string (bytes.size()) + " bytes" + (bytes.size() < 100 ? " (" + bytes + ")" : std::string());
    };
    return testing::AssertionFailure() << path << " holds " << shown (actual) << ", expected " << shown (expected);
}

struct stat statusOf (const std::string& path)
{
    struct stat info = {};
    EXPECT_EQ (::lstat (path.c_str(), &info), 0) << path;
    return info;
}

class OutputRules : public RenderTest
{
public:
    using RenderTest::file;
    using RenderTest::path;

    void SetUp() override
    {
        RenderTest::SetUp();
        writeFixture ("in.wav", 2, 20000);
        nullDevice = path (characterDevice ("null"));
    }

    std::vector<std::string> arguments (const Writer& writer, const std::string& target) const
    {
        return writer.arguments (target, nullDevice);
    }

    // The test folder's names besides the fixture's.
    std::set<std::string> namesBesideTheFixture() const
    {
        auto names = namesIn (path (folder));
        names.erase ("in.wav");
        names.erase ("null");
        return names;
    }

    ProcessResult write (const Writer& writer, const std::string& target, RenderProcess::Options options = {})
    {
        options.program = writer.program;
        options.workingDirectory = path (folder);
        return runRender (arguments (writer, target), options);
    }

    // What the writer writes into an ordinary new file.
    std::string reference (const Writer& writer)
    {
        const auto run = write (writer, "reference.out");
        EXPECT_EQ (run.exitCode, 0) << run.err;
        const auto bytes = contentOf (path (file ("reference.out")));
        EXPECT_FALSE (bytes.empty());
        file ("reference.out").deleteFile();
        return bytes;
    }

    std::string in (const std::string& name) const { return path (folder) + "/" + name; }

    std::string nullDevice; // in the test's folder where it can be: no other test's fault reaches it
};

template <typename Case>
struct WriterAndCaseName
{
    std::string operator() (const testing::TestParamInfo<std::tuple<Writer, Case>>& info) const
    {
        return std::string (std::get<0> (info.param).name) + "_" + std::get<1> (info.param).name;
    }
};

struct ModeCase
{
    const char* name;
    mode_t mode;
    bool ownedByNobody; // only root may give the file away, and so keep it given
};

void PrintTo (const ModeCase& c, std::ostream* os) { *os << c.name; }
void PrintTo (const Writer& w, std::ostream* os) { *os << w.name; }

class ReplacedFiles : public OutputRules, public testing::WithParamInterface<std::tuple<Writer, ModeCase>>
{
};

// The rename puts a new file in the old one's place: it must not widen who may read it, nor
// hand it to another owner.
TEST_P (ReplacedFiles, KeepTheirPermissionsOwnerAndGroup)
{
    const auto& [writer, c] = GetParam();
    const auto expected = reference (writer);
    const auto target = in ("target.out");
    ASSERT_TRUE (file ("target.out").replaceWithText (kOld));
    ASSERT_EQ (::chmod (target.c_str(), c.mode), 0);
    if (c.ownedByNobody && ! unprivilegedUser().user)
        GTEST_SKIP() << "only root can make a file another user's, and only where that user is mapped";
    const auto before = statusOf (target);

    const auto run = write (writer, "target.out");
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_TRUE (holds (target, expected));
    const auto after = statusOf (target);
    EXPECT_EQ (after.st_mode & 07777, c.mode) << std::oct << (after.st_mode & 07777);
    EXPECT_EQ (after.st_uid, before.st_uid);
    EXPECT_EQ (after.st_gid, before.st_gid);
    EXPECT_EQ (namesBesideTheFixture(), (std::set<std::string> { "target.out" }));
}

const ModeCase kModeCases[] = {
    { "Private", 0600, false },
    { "GroupReadable", 0640, false },
    { "OtherUsers", 0664, true },
};

INSTANTIATE_TEST_SUITE_P (Cases, ReplacedFiles,
                          testing::Combine (testing::ValuesIn (kWriters), testing::ValuesIn (kModeCases)),
                          WriterAndCaseName<ModeCase>());

// What a failed run was asked to replace, and how it runs.
struct Attempt
{
    std::string target;   // as given, relative to the test's folder
    std::string replaced; // the file holding kOld that must survive, relative to the test's folder
    RenderProcess::Options options;
};

struct FailureCase
{
    const char* name;
    std::function<std::optional<Attempt> (OutputRules&)> prepare; // nullopt: cannot be made here
    int exitCode;
    const char* reason; // after the name in the message; empty when a signal ends the run
};

void PrintTo (const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailedRuns : public OutputRules, public testing::WithParamInterface<std::tuple<Writer, FailureCase>>
{
};

// A run that cannot write its file says why, in the system's words, and leaves the old file as
// it was and no temporary file behind.
TEST_P (FailedRuns, SayWhyAndLeaveTheOldFileAlone)
{
    const auto& [writer, c] = GetParam();
    auto attempt = c.prepare (*this);
    if (! attempt)
        GTEST_SKIP() << "not possible here: needs root, or another user than root";

    const auto run = write (writer, attempt->target, attempt->options);
    EXPECT_EQ (run.exitCode, c.exitCode) << run.err;
    EXPECT_NE (run.err.find ("'" + attempt->target + "'"), std::string::npos) << run.err;
    EXPECT_NE (run.err.find (c.reason), std::string::npos) << run.err;
    EXPECT_TRUE (holds (in (attempt->replaced), kOld));
    EXPECT_EQ (hiddenNamesBelow (path (folder)), std::vector<std::string>());
}

std::optional<Attempt> readOnly (OutputRules& t, const std::string& target, const std::string& replaced)
{
    EXPECT_TRUE (t.file (replaced).replaceWithText (kOld));
    EXPECT_EQ (::chmod (t.in (replaced).c_str(), 0444), 0);
    const auto unprivileged = t.unprivilegedUser();
    if (! unprivileged.possible)
        return std::nullopt;
    Attempt attempt { target, replaced, {} };
    attempt.options.user = unprivileged.user;
    return attempt;
}

std::optional<Attempt> limitedTo100Bytes (OutputRules& t, std::vector<int> ignoredSignals)
{
    EXPECT_TRUE (t.file ("target.out").replaceWithText (kOld));
    Attempt attempt { "target.out", "target.out", {} };
    attempt.options.limits = { { RLIMIT_FSIZE, 100 }, { RLIMIT_CORE, 0 } };
    attempt.options.ignoredSignals = std::move (ignoredSignals);
    return attempt;
}

const FailureCase kFailureCases[] = {
    // As a shell's `>` would refuse it; the rename would have replaced it all the same.
    { "ReadOnly", [] (OutputRules& t) { return readOnly (t, "target.out", "target.out"); }, 1, "Permission denied" },
    { "ReadOnlyThroughALink",
      [] (OutputRules& t)
      {
          EXPECT_TRUE (t.file ("targets").createDirectory());
          EXPECT_EQ (::symlink ("targets/render.out", t.in ("link.out").c_str()), 0);
          return readOnly (t, "link.out", "targets/render.out");
      },
      1, "Permission denied" },
    // Nobody may write it: made read-only on purpose, so not replaced even by the superuser, whom
    // the system never refuses (before, a run as root replaced it and kept its mode).
    { "ReadOnlyForEveryone",
      [] (OutputRules& t) -> std::optional<Attempt>
      {
          EXPECT_TRUE (t.file ("target.out").replaceWithText (kOld));
          EXPECT_EQ (::chmod (t.in ("target.out").c_str(), 0444), 0);
          return Attempt { "target.out", "target.out", {} };
      },
      1, "read-only, mode 444" },
    { "FullFileSystem",
      [] (OutputRules& t) -> std::optional<Attempt>
      {
          if (! t.fullFileSystem ("disk", { { "target.out", kOld } }))
              return std::nullopt;
          return Attempt { "disk/target.out", "disk/target.out", {} };
      },
      1, "No space left on device" },
    // Where SIGXFSZ is ignored, the write past the limit fails with a reason instead.
    { "FileSizeLimit", [] (OutputRules& t) { return limitedTo100Bytes (t, { SIGXFSZ }); }, 1, "File too large" },
    { "FileSizeLimitSignal", [] (OutputRules& t) { return limitedTo100Bytes (t, {}); }, 128 + SIGXFSZ, "" },
};

INSTANTIATE_TEST_SUITE_P (Cases, FailedRuns,
                          testing::Combine (testing::ValuesIn (kWriters), testing::ValuesIn (kFailureCases)),
                          WriterAndCaseName<FailureCase>());

struct NameCase
{
    const char* name;
    std::string target;
};

void PrintTo (const NameCase& c, std::ostream* os) { *os << c.name; }

class FileNames : public OutputRules, public testing::WithParamInterface<std::tuple<Writer, NameCase>>
{
};

// A name is bytes: whatever the file system takes is written under exactly that name, with no
// other name for its temporary file than one that fits beside it.
TEST_P (FileNames, AreWrittenByteForByte)
{
    const auto& [writer, c] = GetParam();
    const auto expected = reference (writer);

    const auto run = write (writer, c.target);
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (namesBesideTheFixture(), (std::set<std::string> { c.target }));
    EXPECT_TRUE (holds (in (c.target), expected));
}

const NameCase kNameCases[] = {
    { "NotUtf8", "caf\xe9.out" },
    { "LongestAllowed", std::string (251, 'n') + ".out" },
    { "LongestAllowedNotUtf8", std::string (249, 'n') + "\xff\xfe.out" },
};

INSTANTIATE_TEST_SUITE_P (Cases, FileNames,
                          testing::Combine (testing::ValuesIn (kWriters), testing::ValuesIn (kNameCases)),
                          WriterAndCaseName<NameCase>());

class Targets : public OutputRules, public testing::WithParamInterface<Writer>
{
protected:
    std::vector<std::string> hidden() const { return hiddenNamesBelow (path (folder)); }
};

// A device is written through, never replaced by a file.
TEST_P (Targets, DevicesAreWrittenThroughAndStayDevices)
{
    for (const char* name : { "null", "full" })
    {
        SCOPED_TRACE (name);
        const auto device = std::string (name) == "null" ? juce::File (nullDevice) : characterDevice (name);
        const auto before = identityOf (device);
        ASSERT_EQ (before.type, static_cast<unsigned> (S_IFCHR));

        const auto run = write (GetParam(), path (device));
        if (std::string (name) == "null")
        {
            EXPECT_EQ (run.exitCode, 0) << run.err;
        }
        else
        {
            EXPECT_EQ (run.exitCode, 1) << run.err;
            EXPECT_NE (run.err.find ("No space left on device"), std::string::npos) << run.err;
        }
        EXPECT_EQ (identityOf (device), before);
        EXPECT_EQ (hidden(), std::vector<std::string>());
    }
}

// A FIFO's reader gets what an ordinary file would hold, and the FIFO stays.
TEST_P (Targets, FifoGetsTheFileAndStaysAFifo)
{
    const auto expected = reference (GetParam());
    const auto fifo = in ("out.fifo");
    ASSERT_EQ (::mkfifo (fifo.c_str(), 0644), 0);
    const auto before = identityOf (file ("out.fifo"));

    // Opened without waiting, before the program starts, so that one that never opens the FIFO
    // cannot hang the test.
    const int reader = ::open (fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE (reader, 0);
    RenderProcess::Options options;
    options.program = GetParam().program;
    options.workingDirectory = path (folder);
    RenderProcess process (arguments (GetParam(), "out.fifo"), options);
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
    EXPECT_EQ (identityOf (file ("out.fifo")), before);
    EXPECT_TRUE (received == expected) << received.size() << " bytes, an ordinary file holds " << expected.size();
    EXPECT_EQ (hidden(), std::vector<std::string>());
}

// The link keeps pointing where it did; the file at its end is replaced, its temporary file
// beside it.
TEST_P (Targets, LinksStayAndTheirTargetIsReplaced)
{
    const auto expected = reference (GetParam());
    ASSERT_TRUE (file ("targets").createDirectory());
    ASSERT_TRUE (file ("targets/render.out").replaceWithText (kOld));
    ASSERT_EQ (::symlink ("targets/render.out", in ("link.out").c_str()), 0);

    const auto run = write (GetParam(), "link.out");
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (identityOf (file ("link.out")).type, static_cast<unsigned> (S_IFLNK));
    EXPECT_EQ (file ("link.out").getNativeLinkedTarget(), "targets/render.out");
    EXPECT_TRUE (holds (in ("targets/render.out"), expected));
    EXPECT_EQ (hidden(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P (Writers, Targets, testing::ValuesIn (kWriters), testsupport::CaseName());

class Help : public testing::TestWithParam<const char*>
{
};

// The user reads the rules where they look first, the same in every tool.
TEST_P (Help, TellsTheRulesForTheFilesWritten)
{
    RenderProcess::Options options;
    options.program = GetParam();
    const auto run = runRender ({ "--help" }, options);
    EXPECT_EQ (run.exitCode, 0);
    for (const char* rule : { "hidden temporary name", "keeps its permissions", "one you may not write is refused",
                              "other hard links to the old file keep the old content", "symbolic link stays as it is",
                              "device or FIFO", "byte for byte", "removes the temporary file" })
        EXPECT_NE (run.out.find (rule), std::string::npos) << GetParam() << " --help does not say \"" << rule << "\"";
}

INSTANTIATE_TEST_SUITE_P (Programs, Help, testing::Values (CORVID_RENDER_EXECUTABLE, CORVID_SNAPSHOT_EXECUTABLE),
                          [] (const auto& paramInfo)
                          { return std::string (paramInfo.index == 0 ? "Render" : "Snapshot"); });
} // namespace
} // namespace rendertest
