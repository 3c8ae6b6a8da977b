#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace qlk::standalone
{
// What the program may do with its settings file, decided before it reads the file.
struct SettingsFileCheck
{
    bool mayWrite = true; // false: the file is left exactly as it is, the program runs on defaults
    juce::String notice;  // one line for standard error; empty when the file is usable or absent
};

// Looks at the settings file before the program reads it, so that what the user saved is never
// replaced by defaults without a trace. A file that cannot be read (it cannot be opened, a read
// fails, it is a folder) may not be written. A file that can be read but does not parse in the
// format of `options` is moved aside to <name>.bad, beside where the defaults will be written;
// if it cannot be moved, it may not be written either.
SettingsFileCheck checkSettingsFile (const juce::File& file, juce::PropertiesFile::Options options);
} // namespace qlk::standalone
