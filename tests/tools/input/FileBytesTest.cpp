/*
 * Tests opening files and reading them by offset, on real files in a temporary folder. The fixture
 * creates the folder, write() puts files in it and records their paths, and TearDown removes both.
 * The cases compare ranges with the content in memory, open paths of several kinds and expect a
 * given problem from each, and ask an open file whether other paths name it.
 */
#include "support/CaseTable.h"
#include "tools/corvid-render/input/FileBytes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using crvd::render::FileProblem;
using crvd::render::openForReading;

class FileBytesTest : public testing::Test
{
public:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so this has to be a writable array; the finished name
        // is read back from it.
        char name[] = "/tmp/corvid-file-bytes-XXXXXX";
        ASSERT_NE (::mkdtemp (name), nullptr);
        folder = name;
    }

    void TearDown() override
    {
        // The files go first because rmdir removes empty folders only. A test that creates an
        // entry itself must add it to `made`.
        for (const auto& f : made)
            ::unlink (f.c_str());
        ::rmdir (folder.c_str());
    }

    // A file of `bytes` under `name` (any bytes, UTF-8 or not), removed afterwards.
    std::string write (const std::string& name, const std::string& bytes)
    {
        const auto path = folder + "/" + name;
        const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE (fd, 0);
        // The :: is needed: inside the class, plain `write` means the member function.
        EXPECT_EQ (::write (fd, bytes.data(), bytes.size()), static_cast<ssize_t> (bytes.size()));
        ::close (fd);
        made.push_back (path);
        return path;
    }

    // Public, because the case table's functions reach them from outside the class.
    std::string folder;
    std::vector<std::string> made;
};

// Every range comes back as the file holds it: small reads through the read-ahead window, across
// its edges and past the end, and large ones straight from the file.
TEST_F (FileBytesTest, ReadsEveryRangeAsTheFileHoldsIt)
{
    std::string content (300000, '\0');
    std::mt19937 random (5);
    for (auto& c : content)
        c = static_cast<char> (random());
    const auto opened = openForReading (write ("data", content));
    ASSERT_NE (opened.bytes, nullptr);
    const auto& bytes = *opened.bytes;
    ASSERT_EQ (bytes.size(), content.size());

    // 65530 + 12 crosses offset 65536 and the next range starts on it. 299990 + 8 stops 2 bytes
    // before the end, 299996 + 8 runs 4 bytes over, and the last offsets lie at the end and beyond
    // it.
    const std::pair<std::uint64_t, std::size_t> ranges[] = {
        { 0, 8 },      { 4, 8 },      { 65530, 12 }, { 65536, 4 },  { 0, 100000 }, { 131000, 40000 }, { 299990, 8 },
        { 299996, 8 }, { 300000, 8 }, { 400000, 8 }, { 20, 32768 }, { 20, 32769 }, { 1, 1 },
    };
    for (const auto& [offset, count] : ranges)
    {
        SCOPED_TRACE (std::to_string (offset) + " + " + std::to_string (count));
        std::string into (count, '?');
        const auto n = bytes.readAt (offset, into.data(), count);
        // substr shortens a count that runs over, but throws for an offset past the end, hence the
        // test first. At 299996 it leaves 4 bytes, so readAt must return 4 and readExactly false.
        const auto expected = offset < content.size() ? content.substr (offset, count) : std::string();
        EXPECT_EQ (n, expected.size());
        EXPECT_EQ (into.substr (0, n), expected);
        EXPECT_EQ (bytes.readExactly (offset, into.data(), count), expected.size() == count);
    }
}

struct Opening
{
    const char* name;
    // Called in the test body, since the path depends on a folder that exists only after SetUp.
    std::function<std::string (FileBytesTest&)> make;
    FileProblem problem;
};

void PrintTo (const Opening& c, std::ostream* os) { *os << c.name; }

using Openings = testsupport::ForEachCase<FileBytesTest, Opening>;

// Only a regular file is opened; a FIFO without a writer is refused at once, not waited on.
TEST_P (Openings, TellWhatTheyFound)
{
    const auto path = GetParam().make (*this);
    const auto opened = openForReading (path);
    EXPECT_EQ (opened.problem, GetParam().problem) << opened.reason;
    EXPECT_EQ (opened.bytes != nullptr, GetParam().problem == FileProblem::none);
    // The other problems say what was found; this one does not, so a reason must come with it.
    if (GetParam().problem == FileProblem::other)
    {
        EXPECT_FALSE (opened.reason.empty());
    }
}

// A path that goes through a regular file fails with a different system error from a missing name,
// so "UnderAFile" expects `other` while "ThroughAMissingFolder" expects `missing`.
const Opening kOpenings[] = {
    { "Missing", [] (FileBytesTest& t) { return t.folder + "/missing.wav"; }, FileProblem::missing },
    { "Folder", [] (FileBytesTest& t) { return t.folder + "/."; }, FileProblem::folder },
    { "Fifo",
      [] (FileBytesTest& t)
      {
          // Recorded by hand, as write() does for plain files, so that TearDown can empty the
          // folder.
          t.made.push_back (t.folder + "/fifo");
          ::mkfifo (t.made.back().c_str(), 0644);
          return t.made.back();
      },
      FileProblem::pipe },
    { "Device", [] (FileBytesTest&) { return std::string ("/dev/null"); }, FileProblem::device },
    { "ThroughAMissingFolder", [] (FileBytesTest& t) { return t.folder + "/no/such.wav"; }, FileProblem::missing },
    { "UnderAFile", [] (FileBytesTest& t) { return t.write ("plain", "") + "/under"; }, FileProblem::other },
    { "NotUtf8", [] (FileBytesTest& t) { return t.write ("caf\xe9.wav", "RIFF"); }, FileProblem::none },
};

INSTANTIATE_TEST_SUITE_P (Cases, Openings, testing::ValuesIn (kOpenings), testsupport::CaseName());

TEST_F (FileBytesTest, KnowsTheNamesOfTheFileItOpened)
{
    // Both files hold the same bytes, so a comparison of content could not tell them apart.
    const auto path = write ("a.wav", "abc");
    const auto other = write ("b.wav", "abc");
    const auto link = folder + "/link.wav", hard = folder + "/hard.wav";
    // The target is relative and resolves against the link's own folder.
    ASSERT_EQ (::symlink ("a.wav", link.c_str()), 0);
    ASSERT_EQ (::link (path.c_str(), hard.c_str()), 0);
    made.insert (made.end(), { link, hard });

    const auto opened = openForReading (path);
    ASSERT_NE (opened.bytes, nullptr);
    for (const auto& name : { path, folder + "/./a.wav", link, hard })
        EXPECT_TRUE (opened.bytes->isNamedBy (name.c_str())) << name;
    for (const auto& name : { other, folder + "/missing.wav" })
        EXPECT_FALSE (opened.bytes->isNamedBy (name.c_str())) << name;
}
} // namespace
