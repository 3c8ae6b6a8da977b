/*
 * Checks the settings text format and the merge of settings that two programs keep in one file.
 * The format is tested against JUCE's PropertiesFile in both directions, with one shared set of
 * awkward values, and then with texts that must be refused whole. The merge is tested as a table
 * of four snapshots per case, with the values and the list of replaced keys that must come out.
 * The format tests and the merge tests share no state.
 */
#include "framework/standalone/SettingsText.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

namespace
{
using qlk::standalone::mergeSettings;
using qlk::standalone::parseSettingsText;
using qlk::standalone::settingsText;
using qlk::standalone::SettingsValues;

// Nothing reaches the disk with these options: a negative delay turns off the timed save, and
// doNotSave makes save() refuse. The reading half can therefore not rewrite the file under test,
// and the writing half has to clear doNotSave first.
juce::PropertiesFile::Options xmlOptions()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = -1;
    options.doNotSave = true;
    return options;
}

// Each value strains the format differently: markup, a minus sign, the five characters XML
// escapes, two-byte and three-byte UTF-8, and an empty string. JUCE stores a value that parses as
// XML as a child element instead of an attribute, so audioSetup takes a path of its own. It must
// be spelled exactly as JUCE prints an element on one line, or the comparison fails on spacing
// alone.
const SettingsValues kValues {
    { "audioSetup", "<DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\"/>" },
    { "filterState", "12.ABCDEFGHIJKLMNOP" },
    { "shouldMuteInput", "1" },
    { "windowX", "-100" },
    { "note", "a < b & \"c\" > 'd' caf\xC3\xA9 \xE2\x82\xAC" },
    { "empty", "" },
};

// Both ways between our text and JUCE's PropertiesFile, so files written by either read the same.
TEST (SettingsText, IsWhatJucesPropertiesFileWritesAndReads)
{
    // createTempFile picks an unused path and creates nothing, so the name can serve for a folder.
    const auto folder = juce::File::createTempFile ("settings-text");
    ASSERT_TRUE (folder.createDirectory());
    const auto ours = folder.getChildFile ("ours.settings");
    // fromUTF8 is needed because juce::String's plain char constructor expects ASCII, and the note
    // value has bytes above 127.
    ASSERT_TRUE (ours.replaceWithText (juce::String::fromUTF8 (settingsText (kValues).c_str())));
    juce::PropertiesFile juceReads (ours, xmlOptions());
    ASSERT_TRUE (juceReads.isValidFile());
    for (const auto& [key, value] : kValues)
        EXPECT_EQ (juceReads.getValue (key).toStdString(), value) << key;
    // The count catches what the loop cannot: extra keys, and a missing "empty", for which
    // getValue would return the same empty string.
    EXPECT_EQ (juceReads.getAllProperties().size(), static_cast<int> (kValues.size()));

    auto options = xmlOptions();
    options.doNotSave = false;
    const auto theirs = folder.getChildFile ("theirs.settings");
    {
        juce::PropertiesFile juceWrites (theirs, options);
        for (const auto& [key, value] : kValues)
            juceWrites.setValue (key, juce::String::fromUTF8 (value.c_str()));
        ASSERT_TRUE (juceWrites.save());
    }
    // An empty optional differs from any map, so a refused text fails here too, as does a key too
    // many.
    EXPECT_EQ (parseSettingsText (theirs.loadFileAsString().toStdString()), kValues);
    folder.deleteRecursively();
}

// The text is a std::string because it may contain a NUL byte, where a plain C string would end.
struct TextCase
{
    const char* what;
    std::string text;
};

// Refusal is all or nothing. The text cut short still holds a complete windowX entry, yet the
// result must be empty and not a map with that one key. Empty text is refused as well, not read as
// settings without keys.
TEST (SettingsText, RefusesWhatIsNotSettings)
{
    const TextCase cases[] = {
        { "empty", "" },
        { "another root element", "<SOMETHINGELSE windowX=\"5\"/>" },
        { "cut short",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"windowX\" val=\"5\"/>\n  <VAL" },
        { "malformed UTF-8", "<PROPERTIES><VALUE name=\"windowX\" val=\"\xFF\xFE\"/></PROPERTIES>" },
        { "a NUL byte", std::string ("<PROPERTIES><VALUE name=\"a\" val=\"\0\"/></PROPERTIES>", 46) },
        // JUCE 7.0.5's reader steps past the end of a text that ends inside a character reference.
        { "ending inside a character reference", "<PROPERTIES>&#x1F" },
    };
    for (const auto& c : cases)
        EXPECT_FALSE (parseSettingsText (c.text).has_value()) << c.what;
}

// `onDisk` is the file now and `asRead` what it held when this program read it, so their
// difference is the other program's work. `atStart` and `ours` are this program's values after
// starting and now, so their difference is its own work. `replaced` names the keys where both
// changed and the other's value gave way.
struct MergeCase
{
    const char* what;
    SettingsValues onDisk, asRead, atStart, ours;
    SettingsValues expected;
    std::vector<std::string> replaced;
};

TEST (MergeSettings, KeepsTheChangesOfBothProgramsSharingTheFile)
{
    const SettingsValues start { { "a", "1" }, { "b", "1" } };
    const SettingsValues aChanged { { "a", "2" }, { "b", "1" } };
    const MergeCase cases[] = {
        { "a first run", {}, {}, { { "a", "1" } }, { { "a", "1" } }, { { "a", "1" } }, {} },
        { "only this one changed", start, start, start, aChanged, aChanged, {} },
        { "each changed a key of its own",
          { { "a", "1" }, { "b", "3" } },
          start,
          start,
          aChanged,
          { { "a", "2" }, { "b", "3" } },
          {} },
        { "only the other changed",
          { { "a", "3" }, { "b", "1" } },
          start,
          start,
          start,
          { { "a", "3" }, { "b", "1" } },
          {} },
        { "the other added a key",
          { { "a", "1" }, { "b", "1" }, { "c", "3" } },
          start,
          start,
          aChanged,
          { { "a", "2" }, { "b", "1" }, { "c", "3" } },
          {} },
        { "both changed one key", { { "a", "3" }, { "b", "1" } }, start, start, aChanged, aChanged, { "a" } },
        { "both changed one key alike", aChanged, start, start, aChanged, aChanged, {} },
        { "this one removed a key", start, start, start, { { "b", "1" } }, { { "b", "1" } }, {} },
        { "this one removed a key the other changed",
          { { "a", "3" }, { "b", "1" } },
          start,
          start,
          { { "b", "1" } },
          { { "b", "1" } },
          { "a" } },
        { "the file lost a key this one holds", { { "b", "1" } }, start, start, start, start, {} },
        { "the file is gone", {}, start, start, aChanged, aChanged, {} },
        // What this one made of what it read at start (a default, a position pulled onto the
        // screen) is its own value, unless the other wrote the key since.
        { "this one started with its own value", start, start, aChanged, aChanged, aChanged, {} },
        { "both first runs, only the other changed",
          { { "a", "3" } },
          {},
          { { "a", "1" } },
          { { "a", "1" } },
          { { "a", "3" } },
          {} },
        { "both first runs, both changed",
          { { "a", "3" } },
          {},
          { { "a", "1" } },
          { { "a", "2" } },
          { { "a", "2" } },
          { "a" } },
        { "started with its own value, which the other changed",
          { { "a", "3" }, { "b", "1" } },
          start,
          aChanged,
          aChanged,
          { { "a", "3" }, { "b", "1" } },
          {} },
    };
    // Worked example, both first runs: `asRead` is empty and the disk has a=3, so the other
    // program wrote it. With a=1 both at start and now, this program changed nothing and 3 wins.
    // Had it moved on to 2, then 2 would win and "a" would be reported. A key missing from the
    // disk does not count as a removal by the other: this program's value stays.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto merged = mergeSettings (c.onDisk, c.asRead, c.atStart, c.ours);
        EXPECT_EQ (merged.values, c.expected);
        EXPECT_EQ (merged.replaced, c.replaced);
    }
}
} // namespace
