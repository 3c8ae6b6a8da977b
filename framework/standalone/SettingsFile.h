#pragma once

#include "framework/standalone/SettingsFileCheck.h"

#include <juce_core/juce_core.h>

namespace qlk::standalone
{
// The program's settings, as the plug-in holder and window read and write them, kept in the
// settings file between runs. The file is read once, through checkSettingsFile; save() writes
// only what this run changed, over what the file holds by then, so that two programs sharing the
// file (two instances of one product) keep each other's changes. It writes through a symbolic
// link, keeps the file's permissions, and replaces it atomically (qlk::files::replaceFileContent).
class SettingsFile : public juce::PropertySet
{
public:
    SettingsFile (const juce::File& file, const SettingsFileCheck& check);

    // What the settings hold now is what this run starts with (what it read, and what it made of
    // it); a later change is the user's. Until this is called, that is what it read.
    void markStart();

    // Writes this run's changes. Empty when there were none, when they were saved, or when the
    // check ruled out writing (it has said so); otherwise one line: why they were not saved, or
    // which of another program's changes they replaced.
    juce::String save();

private:
    SettingsValues currentValues();

    juce::File file;
    bool mayWrite;
    SettingsValues asRead;
    SettingsValues atStart;

    JUCE_DECLARE_NON_COPYABLE (SettingsFile)
};
} // namespace qlk::standalone
