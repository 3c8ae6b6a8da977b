#include "SettingsFileCheck.h"

namespace qlk::standalone
{
namespace
{
// Empty when every byte of the file could be read; otherwise why not.
juce::String readFailure (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (in.failedToOpen())
        return in.getStatus().getErrorMessage();

    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes);
    return in.getStatus().failed() ? in.getStatus().getErrorMessage() : juce::String();
}

bool parses (const juce::File& file, juce::PropertiesFile::Options options)
{
    options.doNotSave = true;
    options.millisecondsBeforeSaving = -1;
    return juce::PropertiesFile (file, options).isValidFile();
}
} // namespace

SettingsFileCheck checkSettingsFile (const juce::File& file, juce::PropertiesFile::Options options)
{
    const auto path = file.getFullPathName();
    const juce::String leftAlone = ": running with defaults; it is left as it is";

    if (! file.exists())
        return {};

    // A folder fails here too (EISDIR on reading), as does any special file: File::isDirectory
    // takes every file type sharing a mode bit with folders (sockets) for one.

    if (const auto failure = readFailure (file); failure.isNotEmpty())
        return { false, "cannot read settings file " + path + " (" + failure + ")" + leftAlone };

    if (parses (file, options))
        return {};

    const auto aside = file.getSiblingFile (file.getFileName() + ".bad");
    if (! file.moveFileTo (aside))
        return { false, "cannot parse settings file " + path + ", nor keep it as " + aside.getFullPathName() + leftAlone };

    return { true, "cannot parse settings file " + path + ": kept as " + aside.getFullPathName()
                       + "; running with defaults" };
}
} // namespace qlk::standalone
