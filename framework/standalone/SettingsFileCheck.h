#pragma once

#include "framework/standalone/SettingsText.h"

#include <juce_core/juce_core.h>

namespace qlk::standalone
{
// The key under which JUCE's standalone plug-in holder keeps the processor's state, in JUCE's
// base64 form.
inline constexpr const char* kPluginStateKey = "filterState";

// Far beyond any settings file the program writes; a longer one is not its own.
inline constexpr std::size_t kMaxSettingsBytes = 16 * 1024 * 1024;

// What the program may do with its settings file, decided before it reads the file.
struct SettingsFileCheck
{
    bool mayWrite = true;  // false: the file is left exactly as it is, and changes are not saved
    juce::String notice;   // one line for standard error; empty when the file is usable or absent
    SettingsValues values; // what the program starts with: the file's values, or none
};

// Where a save of the settings file writes, and where an unusable one is kept aside: the file at
// the end of its symbolic links (the links stay).
struct SettingsTarget
{
    juce::File file;
    std::string path;  // the same, as bytes for the file functions
    std::string error; // set when the links cannot be followed
};
SettingsTarget followedLinks (const juce::File& settings);

// Looks at the settings file before the program uses it, so that what the user saved is never
// replaced by defaults without a trace, and nobody waits on it. A file that cannot be read (it
// cannot be opened, a read fails; a folder, FIFO, device or socket, which are never opened for
// reading) may not be written. A file that can be read but is unusable (it does not parse in
// juce::PropertiesFile's XML form, or its plug-in state is not a well-formed block that the
// state reader accepts) is moved aside to <name>.bad beside the file a save would write (a link's
// final target), and the program starts with defaults; if it cannot be moved, it may not be
// written either. A file, or a folder for a new one, that this process may not replace (see
// qlk::files::whyNotReplaceable) may not be written, and the notice says so.
SettingsFileCheck checkSettingsFile (const juce::File& file);

// Why the text of a plug-in state is not one the holder may restore, or empty when it is.
juce::String whyPluginStateRefused (std::string_view encoded);
} // namespace qlk::standalone
