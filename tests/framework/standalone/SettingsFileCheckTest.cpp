/*
 * Puts different kinds of things a settings path can hold in a fresh folder, runs
 * checkSettingsFile and compares the path and its .bad neighbour before and after. A table row
 * pairs a function that prepares the files with one of four outcomes, and the parameterised test
 * turns that outcome into the expected permission to write, notice, values and files. Where JUCE's
 * PropertiesFile can read the file, its reading is the reference for the values. A helper thread
 * keeps a check that blocks on a FIFO from hanging the run. The last test covers a path that is a
 * symbolic link.
 */
#include "framework/standalone/PathEntry.h"
#include "framework/standalone/SettingsFileCheck.h"
#include "framework/standalone/UnreadableFileFixture.h"
#include "framework/state/StateBlockBytes.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
using qlk::standalone::checkSettingsFile;
using qlk::standalone::SettingsValues;
using standalone_fixtures::entryAt;

juce::PropertiesFile::Options xmlOptions()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // A negative delay means no timer saves the file; it is written by save() or when the object
    // is destroyed.
    options.millisecondsBeforeSaving = -1;
    return options;
}

// What JUCE's own PropertiesFile reads from a file, to compare with what the check read.
SettingsValues valuesJuceReads (const juce::File& file)
{
    auto options = xmlOptions();
    // Keeps this reader from writing to the file whose bytes are compared afterwards.
    options.doNotSave = true;
    juce::PropertiesFile properties (file, options);
    SettingsValues values;
    const auto& all = properties.getAllProperties();
    for (int i = 0; i < all.size(); ++i)
        values[all.getAllKeys()[i].toStdString()] = all.getAllValues()[i].toStdString();
    return values;
}

juce::MemoryBlock randomBytes()
{
    juce::Random random (1234);
    juce::MemoryBlock bytes (4096);
    random.fillBitsRandomly (bytes.getData(), bytes.getSize());
    return bytes;
}

// Saves through JUCE itself, so the outer file is well formed and only filterState decides the
// outcome.
void writeSettings (const juce::File& settings, const juce::String& filterState)
{
    juce::PropertiesFile file (settings, xmlOptions());
    file.setValue ("windowX", 120);
    file.setValue (qlk::standalone::kPluginStateKey, filterState);
    ASSERT_TRUE (file.save());
}

juce::String encodedBlock (const std::string& bytes)
{
    // JUCE's own format, not standard base64: the byte count in decimal, a dot, then the
    // characters. The cases with -5 and 4000000000 forge that count.
    return juce::MemoryBlock (bytes.data(), bytes.size()).toBase64Encoding();
}

const std::string kWholeState = statetest::block (statetest::kDeclaration
                                                  + "<State><PARAM id=\"gain\" value=\"0.5\"/></State>");

void makeReadOnly (const juce::File& path) { ASSERT_EQ (::chmod (path.getFullPathName().toRawUTF8(), 0444), 0); }
// Without write permission on the folder no entry in it can be created, renamed or removed, though
// its files can still be read.
void makeReadOnlyFolder (const juce::File& path) { ASSERT_EQ (::chmod (path.getFullPathName().toRawUTF8(), 0555), 0); }

// The first two outcomes expect mayWrite to be true, the last two false. Values are taken over
// only for usable and readOnly; setAside and leftAlone expect them empty.
enum class Expect
{
    usable,    // used and written on close, nothing said
    setAside,  // moved to <name>.bad, then written on close
    leftAlone, // never written, not used, the file and any <name>.bad exactly as they were
    readOnly,  // used but never written, the file exactly as it was; the notice says so
};

struct Case
{
    const char* label;
    // A plain function pointer, so the lambdas in the table cannot capture anything; what they
    // need comes through the two paths.
    void (*make) (const juce::File& settings, const juce::File& bad);
    Expect expect;
    // GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw
    // bytes of the struct.
    friend void PrintTo (const Case& c, std::ostream* os) { *os << c.label; }
};

const Case cases[] = {
    { "Absent", [] (const juce::File&, const juce::File&) {}, Expect::usable },
    { "SavedSettings",
      [] (const juce::File& settings, const juce::File&)
      {
          juce::PropertiesFile file (settings, xmlOptions());
          file.setValue ("windowX", 120);
          // JUCE saves a value that is XML as a child element and other values as an attribute, so
          // this file has both forms to read back.
          juce::XmlElement setup ("DEVICESETUP");
          setup.setAttribute ("deviceType", "JACK");
          file.setValue ("audioSetup", &setup);
          file.save();
      },
      Expect::usable },
    { "WholeFilterState",
      [] (const juce::File& s, const juce::File&) { writeSettings (s, encodedBlock (kWholeState)); }, Expect::usable },
    { "RandomBytes",
      [] (const juce::File& settings, const juce::File&)
      {
          const auto bytes = randomBytes();
          settings.replaceWithData (bytes.getData(), bytes.getSize());
      },
      Expect::setAside },
    { "TruncatedXml",
      [] (const juce::File& settings, const juce::File&)
      {
          // The first VALUE is complete, yet no part of a cut file may be used: values has to come
          // back empty.
          settings.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE "
                                    "name=\"windowX\" val=\"5\"/>\n  <VAL");
      },
      Expect::setAside },
    { "XmlOfAnotherKind",
      [] (const juce::File& settings, const juce::File&)
      { settings.replaceWithText ("<SOMETHINGELSE windowX=\"5\"/>"); },
      Expect::setAside },
    { "Empty", [] (const juce::File& settings, const juce::File&) { settings.create(); }, Expect::setAside },
    // JUCE's XML reader expanded this entity into itself, and recursed through the nesting, until
    // the stack ran out.
    { "EntityExpandingIntoItself",
      [] (const juce::File& settings, const juce::File&)
      {
          settings.replaceWithText ("<!DOCTYPE PROPERTIES [<!ENTITY a \"&.a;\">]><PROPERTIES><VALUE name=\"windowX\" "
                                    "val=\"&a;\"/></PROPERTIES>");
      },
      Expect::setAside },
    { "ElementsNested30000Deep",
      [] (const juce::File& settings, const juce::File&)
      {
          settings.replaceWithText ("<PROPERTIES><VALUE name=\"audioSetup\">" + statetest::repeated ("<A>", 30000)
                                    + statetest::repeated ("</A>", 30000) + "</VALUE></PROPERTIES>");
      },
      Expect::setAside },
    { "FilterStateOfAnEntityExpandingIntoItself",
      [] (const juce::File& s, const juce::File&)
      {
          // The file itself is well-formed XML; the self-expanding entity sits inside the encoded
          // state, so the check has to look into that as well.
          writeSettings (
              s, encodedBlock (statetest::block (
                     "<!DOCTYPE Corvid [<!ENTITY a \"&.a;\">]><Corvid><PARAM id=\"cutoff\" value=\"&a;\"/></Corvid>")));
      },
      Expect::setAside },
    { "UnparsableOverAnEarlierBadFile",
      [] (const juce::File& settings, const juce::File& bad)
      {
          // The newer text has to end up in the .bad file, which means the older one there is
          // replaced.
          settings.replaceWithText ("not settings, the newer");
          bad.replaceWithText ("not settings, the older");
      },
      Expect::setAside },
    // JUCE 7.0.5's decoder takes -5 for a size and throws std::bad_alloc out of the program.
    { "FilterStateOfNegativeLength", [] (const juce::File& s, const juce::File&) { writeSettings (s, "-5.AAAA"); },
      Expect::setAside },
    { "FilterStateOfAbsurdLength",
      [] (const juce::File& s, const juce::File&) { writeSettings (s, "4000000000.AAAA"); }, Expect::setAside },
    { "FilterStateLongerThanItsCount",
      [] (const juce::File& s, const juce::File&) { writeSettings (s, encodedBlock (kWholeState) + "AAAA"); },
      Expect::setAside },
    { "FilterStateNotBase64", [] (const juce::File& s, const juce::File&) { writeSettings (s, "%%% not base64 %%%"); },
      Expect::setAside },
    { "FilterStateOfACutShortBlock",
      [] (const juce::File& s, const juce::File&)
      { writeSettings (s, encodedBlock (kWholeState.substr (0, kWholeState.size() / 2))); },
      Expect::setAside },
    { "FilterStateOfForeignBytes",
      [] (const juce::File& s, const juce::File&) { writeSettings (s, encodedBlock ("not a state block at all")); },
      Expect::setAside },
    { "Folder",
      [] (const juce::File& settings, const juce::File&)
      {
          settings.createDirectory();
          // entryAt records no folder content, so the test reads this file back to see that it was
          // not touched.
          settings.getChildFile ("inside").replaceWithText ("kept");
      },
      Expect::leftAlone },
    { "OpenFails",
      [] (const juce::File& settings, const juce::File&)
      { ASSERT_TRUE (standalone_fixtures::createSocketFileAt (settings.getFullPathName().toStdString())); },
      Expect::leftAlone },
    { "ReadFails",
      [] (const juce::File& settings, const juce::File&)
      { ASSERT_TRUE (standalone_fixtures::linkToUnreadableFile (settings.getFullPathName().toStdString())); },
      Expect::leftAlone },
    { "Fifo",
      [] (const juce::File& settings, const juce::File&)
      { ASSERT_TRUE (standalone_fixtures::createFifoAt (settings.getFullPathName().toStdString())); },
      Expect::leftAlone },
    { "LinkToAnEndlessDevice",
      [] (const juce::File& settings, const juce::File&)
      { ASSERT_TRUE (standalone_fixtures::linkToEndlessDevice (settings.getFullPathName().toStdString())); },
      Expect::leftAlone },
    { "UnparsableWhereTheBadFileCannotGo",
      [] (const juce::File& settings, const juce::File& bad)
      {
          settings.replaceWithText ("not settings");
          // A file cannot be renamed over a directory, so the unusable settings have nowhere to go
          // and must stay.
          bad.createDirectory();
          bad.getChildFile ("inside").replaceWithText ("in the way");
      },
      Expect::leftAlone },
    { "UnparsableInAReadOnlyFolder",
      [] (const juce::File& settings, const juce::File&)
      {
          settings.replaceWithText ("not settings");
          makeReadOnlyFolder (settings.getParentDirectory());
      },
      Expect::leftAlone },
    { "ReadOnlyFile",
      [] (const juce::File& s, const juce::File&)
      {
          writeSettings (s, encodedBlock (kWholeState));
          makeReadOnly (s);
      },
      Expect::readOnly },
    { "FileInAReadOnlyFolder",
      [] (const juce::File& s, const juce::File&)
      {
          writeSettings (s, encodedBlock (kWholeState));
          // The file's own mode still allows writing; the folder's missing permission is enough to
          // expect readOnly.
          makeReadOnlyFolder (s.getParentDirectory());
      },
      Expect::readOnly },
    { "AbsentFromAReadOnlyFolder",
      [] (const juce::File& s, const juce::File&) { makeReadOnlyFolder (s.getParentDirectory()); }, Expect::readOnly },
};

class CheckSettingsFile : public testing::TestWithParam<Case>
{
protected:
    // createTempFile only chooses an unused name; SetUp makes the folder. It is declared first
    // because the two paths below are built from it.
    juce::File folder = juce::File::createTempFile ("settings-check");
    juce::File settings = folder.getChildFile ("App.settings");
    juce::File bad = folder.getChildFile ("App.settings.bad");

    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }

    // Not File::deleteRecursively: it takes a socket for a folder and leaves it behind.
    void TearDown() override
    {
        ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
        // The folder's mode had to go back to 0755 before this, since the entries of a read-only
        // folder cannot be removed. The overload with an error code reports a file system error
        // without throwing.
        std::error_code error;
        std::filesystem::remove_all (folder.getFullPathName().toStdString(), error);
    }
};

// A reader that waits on the FIFO is let go after a while, so that the test fails rather than hangs.
class FifoRelease
{
public:
    explicit FifoRelease (const juce::File& path)
        : releaser (
            [this, p = path.getFullPathName().toStdString()]
            {
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (3);
                while (! done && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for (std::chrono::milliseconds (20));
                while (! done)
                {
                    // With O_NONBLOCK, opening a FIFO for writing fails at once while no one has
                    // it open for reading. Success therefore proves that there is a reader; the
                    // open ends its wait for a writer, and the close gives it end of file.
                    if (const int fd = ::open (p.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
                    {
                        released = true;
                        ::close (fd);
                    }
                    std::this_thread::sleep_for (std::chrono::milliseconds (20));
                }
            })
    {}
    ~FifoRelease()
    {
        // The thread's second loop ends only when done is set, so this has to come before join.
        done = true;
        releaser.join();
    }
    bool hadToRelease() const { return released; }

private:
    std::atomic<bool> done { false };
    std::atomic<bool> released { false };
    // Declared last so that both flags are initialised before the thread that uses them starts.
    std::thread releaser;
};

TEST_P (CheckSettingsFile, NeverLosesWhatTheFileHeld)
{
    const auto& c = GetParam();
    c.make (settings, bad);
    // Both snapshots are taken before the check runs, and symbolic links are recorded as links
    // without following them.
    const auto before = entryAt (settings);
    const auto badBefore = entryAt (bad);
    // JUCE's own reading is the reference only for files it can read: some of the others crash it.
    const bool juceReadsIt = before.type == std::filesystem::file_type::regular && c.expect != Expect::setAside;
    const auto juceReads = juceReadsIt ? valuesJuceReads (settings) : SettingsValues();

    std::optional<FifoRelease> fifoRelease;
    // The helper must be running before the check, since a check that waited on the FIFO would
    // never return to start it.
    if (before.type == std::filesystem::file_type::fifo)
        fifoRelease.emplace (settings);
    const auto check = checkSettingsFile (settings);
    if (fifoRelease.has_value())
    {
        EXPECT_FALSE (fifoRelease->hadToRelease()) << "the check waited on the FIFO for a writer";
    }

    switch (c.expect)
    {
        case Expect::usable:
            EXPECT_TRUE (check.mayWrite);
            EXPECT_EQ (check.notice, "");
            EXPECT_TRUE (entryAt (settings) == before);
            EXPECT_EQ (entryAt (bad).type, std::filesystem::file_type::not_found);
            EXPECT_EQ (check.values, juceReads) << "the check reads otherwise than JUCE's PropertiesFile";
            break;

        case Expect::setAside:
            EXPECT_TRUE (check.mayWrite);
            EXPECT_TRUE (check.notice.contains (settings.getFullPathName())) << check.notice;
            EXPECT_TRUE (check.notice.contains (bad.getFullPathName())) << check.notice;
            EXPECT_EQ (entryAt (settings).type, std::filesystem::file_type::not_found);
            // The comparison covers type, permissions, bytes and link target, so a copy with
            // another mode would fail too.
            EXPECT_TRUE (entryAt (bad) == before) << "the .bad file does not hold what the settings file held";
            EXPECT_TRUE (check.values.empty());
            break;

        case Expect::leftAlone:
            EXPECT_FALSE (check.mayWrite);
            EXPECT_TRUE (check.notice.contains (settings.getFullPathName())) << check.notice;
            EXPECT_TRUE (entryAt (settings) == before);
            // Compared with its earlier entry rather than with not_found, since one case puts a
            // folder at this path.
            EXPECT_TRUE (entryAt (bad) == badBefore);
            EXPECT_TRUE (check.values.empty());
            if (before.type == std::filesystem::file_type::directory)
            {
                EXPECT_EQ (settings.getChildFile ("inside").loadFileAsString(), "kept");
            }
            break;

        case Expect::readOnly:
            EXPECT_FALSE (check.mayWrite);
            EXPECT_TRUE (check.notice.contains ("cannot write settings file " + settings.getFullPathName()))
                << check.notice;
            EXPECT_TRUE (check.notice.contains ("read-only")) << check.notice;
            EXPECT_TRUE (entryAt (settings) == before);
            EXPECT_EQ (entryAt (bad).type, std::filesystem::file_type::not_found);
            // Being unable to write does not stop the values from being used; for the absent file
            // both sides are empty.
            EXPECT_EQ (check.values, juceReads);
            break;
    }
    EXPECT_FALSE (check.notice.containsAnyOf ("\r\n")) << "the notice is one line: " << check.notice;
}

// The label becomes the last part of the test's name, so labels must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P (Files, CheckSettingsFile, testing::ValuesIn (cases),
                          [] (const testing::TestParamInfo<Case>& paramInfo)
                          { return std::string (paramInfo.param.label); });

TEST (CheckSettingsFileBehindALink, KeepsAnUnusableTargetAsideBesideItAndTheLinkAsItIs)
{
    const auto folder = juce::File::createTempFile ("settings-link");
    ASSERT_TRUE (folder.getChildFile ("dotfiles").createDirectory());
    ASSERT_TRUE (folder.getChildFile ("config").createDirectory());
    const auto target = folder.getChildFile ("dotfiles/App.settings");
    const auto link = folder.getChildFile ("config/App.settings");
    ASSERT_TRUE (target.replaceWithText ("not settings"));
    // The link's text is relative to the folder that holds the link, hence the step up out of
    // config.
    ASSERT_EQ (::symlink ("../dotfiles/App.settings", link.getFullPathName().toRawUTF8()), 0);

    const auto check = checkSettingsFile (link);

    EXPECT_TRUE (check.mayWrite);
    EXPECT_TRUE (check.notice.contains ("kept as " + target.getFullPathName() + ".bad")) << check.notice;
    EXPECT_EQ (target.getSiblingFile ("App.settings.bad").loadFileAsString(), "not settings");
    EXPECT_FALSE (target.exists());
    // The link's text is unchanged, though its target is gone until something writes there again.
    EXPECT_EQ (link.getNativeLinkedTarget(), "../dotfiles/App.settings");
    folder.deleteRecursively();
}
} // namespace
