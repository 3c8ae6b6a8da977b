/*
 * Puts one kind of thing at a time where the settings file belongs, runs checkSettingsFile on it
 * and compares the disk before and after. A row in `cases` prepares the path and names one of
 * three outcomes, and the single parameterised test checks the returned permission to write, the
 * notice and both paths against it. The fixture gives each run its own temporary folder, so the
 * rows cannot disturb one another. A new situation needs just a new row, unless its outcome is a
 * new one.
 */
#include "framework/standalone/SettingsFileCheck.h"
#include "framework/standalone/UnreadableFileFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using qlk::standalone::checkSettingsFile;

juce::PropertiesFile::Options xmlOptions()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // A negative value switches off JUCE's timed saving, so the file is written only by an
    // explicit save or when the PropertiesFile is destroyed.
    options.millisecondsBeforeSaving = -1;
    return options;
}

juce::MemoryBlock randomBytes()
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    juce::Random random (1234);
    juce::MemoryBlock bytes (4096);
    random.fillBitsRandomly (bytes.getData(), bytes.getSize());
    return bytes;
}

// What a path holds, for comparison before and after.
struct Entry
{
    std::filesystem::file_type type = std::filesystem::file_type::not_found;
    juce::MemoryBlock bytes;   // a file's content
    std::string linkTarget;    // a symbolic link's target

    // For a folder or a socket just the type is compared, as the other two fields stay empty; the
    // test therefore reads the file inside a folder separately.
    bool operator== (const Entry& other) const
    {
        return type == other.type && bytes == other.bytes && linkTarget == other.linkTarget;
    }
};

Entry entryAt (const juce::File& path)
{
    const std::filesystem::path p (path.getFullPathName().toStdString());
    std::error_code error;
    Entry entry;
    // symlink_status looks at the link itself, so a link is recorded by its target and its content
    // is not read. With the error_code overload a missing path gives not_found instead of an
    // exception.
    entry.type = std::filesystem::symlink_status (p, error).type();
    if (entry.type == std::filesystem::file_type::symlink)
        entry.linkTarget = std::filesystem::read_symlink (p, error).string();
    else if (entry.type == std::filesystem::file_type::regular)
        path.loadFileAsData (entry.bytes);
    return entry;
}

enum class Expect
{
    usable,    // written on close, nothing said
    setAside,  // moved to <name>.bad, then written on close
    leftAlone, // never written, the file and any <name>.bad exactly as they were
};

struct Case
{
    // Becomes the end of the test's name, so it must be unique and made of letters and digits.
    const char* label;
    // A plain function pointer, so the lambdas cannot capture and get both paths as arguments. It
    // returns void because ASSERT_TRUE needs that.
    void (*make) (const juce::File& settings, const juce::File& bad);
    Expect expect;
    // googletest finds this by its name and prints the label instead of the raw bytes of the
    // struct.
    friend void PrintTo (const Case& c, std::ostream* os) { *os << c.label; }
};

const Case cases[] = {
    { "Absent", [] (const juce::File&, const juce::File&) {}, Expect::usable },
    { "SavedSettings",
      [] (const juce::File& settings, const juce::File&) {
          juce::PropertiesFile file (settings, xmlOptions());
          file.setValue ("windowX", 120);
          file.save();
      },
      Expect::usable },
    { "RandomBytes",
      [] (const juce::File& settings, const juce::File&) {
          const auto bytes = randomBytes();
          settings.replaceWithData (bytes.getData(), bytes.getSize());
      },
      Expect::setAside },
    { "TruncatedXml",
      [] (const juce::File& settings, const juce::File&) {
          settings.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"windowX\" val=\"5\"/>\n  <VAL");
      },
      Expect::setAside },
    { "XmlOfAnotherKind",
      [] (const juce::File& settings, const juce::File&) { settings.replaceWithText ("<SOMETHINGELSE windowX=\"5\"/>"); },
      Expect::setAside },
    { "Empty", [] (const juce::File& settings, const juce::File&) { settings.create(); }, Expect::setAside },
    { "UnparsableOverAnEarlierBadFile",
      [] (const juce::File& settings, const juce::File& bad) {
          // The two texts differ so that the test can tell which one ends up in the .bad file: it
          // must be the newer, in place of the older.
          settings.replaceWithText ("not settings, the newer");
          bad.replaceWithText ("not settings, the older");
      },
      Expect::setAside },
    { "Folder",
      [] (const juce::File& settings, const juce::File&) {
          settings.createDirectory();
          settings.getChildFile ("inside").replaceWithText ("kept");
      },
      Expect::leftAlone },
    { "OpenFails",
      [] (const juce::File& settings, const juce::File&) {
          ASSERT_TRUE (standalone_fixtures::createSocketFileAt (settings.getFullPathName().toStdString()));
      },
      Expect::leftAlone },
    { "ReadFails",
      [] (const juce::File& settings, const juce::File&) {
          ASSERT_TRUE (standalone_fixtures::linkToUnreadableFile (settings.getFullPathName().toStdString()));
      },
      Expect::leftAlone },
    { "UnparsableWhereTheBadFileCannotGo",
      [] (const juce::File& settings, const juce::File& bad) {
          settings.replaceWithText ("not settings");
          // A folder that is not empty cannot be replaced by renaming a file onto it, so the
          // unparsable settings have nowhere to go and must stay.
          bad.createDirectory();
          bad.getChildFile ("inside").replaceWithText ("in the way");
      },
      Expect::leftAlone },
};

class CheckSettingsFile : public testing::TestWithParam<Case>
{
protected:
    // This merely picks an unused name; SetUp creates the folder. The two paths below are built
    // from it, so it has to be declared first.
    juce::File folder = juce::File::createTempFile ("settings-check");
    juce::File settings = folder.getChildFile ("App.settings");
    juce::File bad = folder.getChildFile ("App.settings.bad");

    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }

    // Not File::deleteRecursively: it takes a socket for a folder and leaves it behind.
    void TearDown() override
    {
        // remove_all removes a symbolic link without following it, and with an error_code it does
        // not throw if something cannot be deleted.
        std::error_code error;
        std::filesystem::remove_all (folder.getFullPathName().toStdString(), error);
    }
};

TEST_P (CheckSettingsFile, NeverLosesWhatTheFileHeld)
{
    const auto& c = GetParam();
    c.make (settings, bad);
    // Both snapshots belong between make and the check: earlier they would miss the prepared
    // files, later they would record the result.
    const auto before = entryAt (settings);
    const auto badBefore = entryAt (bad);

    const auto check = checkSettingsFile (settings, xmlOptions());

    switch (c.expect)
    {
        case Expect::usable:
            EXPECT_TRUE (check.mayWrite);
            EXPECT_EQ (check.notice, "");
            // The check itself must not touch a good file, nor create one where there was none.
            EXPECT_TRUE (entryAt (settings) == before);
            EXPECT_EQ (entryAt (bad).type, std::filesystem::file_type::not_found);
            break;

        case Expect::setAside:
            EXPECT_TRUE (check.mayWrite);
            EXPECT_TRUE (check.notice.contains (settings.getFullPathName())) << check.notice;
            EXPECT_TRUE (check.notice.contains (bad.getFullPathName())) << check.notice;
            // The path must be free again, so that the next save starts a new file.
            EXPECT_EQ (entryAt (settings).type, std::filesystem::file_type::not_found);
            EXPECT_TRUE (entryAt (bad) == before) << "the .bad file does not hold what the settings file held";
            break;

        case Expect::leftAlone:
            EXPECT_FALSE (check.mayWrite);
            EXPECT_TRUE (check.notice.contains (settings.getFullPathName())) << check.notice;
            EXPECT_TRUE (entryAt (settings) == before);
            EXPECT_TRUE (entryAt (bad) == badBefore);
            // Equality of two folders says nothing about their content, so the file placed inside
            // is read back.
            if (before.type == std::filesystem::file_type::directory)
            {
                EXPECT_EQ (settings.getChildFile ("inside").loadFileAsString(), "kept");
            }
            break;
    }
    EXPECT_FALSE (check.notice.containsAnyOf ("\r\n")) << "the notice is one line: " << check.notice;
}

// The label completes the name, as in Files/CheckSettingsFile.NeverLosesWhatTheFileHeld/Absent.
INSTANTIATE_TEST_SUITE_P (Files, CheckSettingsFile, testing::ValuesIn (cases),
                          [] (const testing::TestParamInfo<Case>& info) { return std::string (info.param.label); });
} // namespace
