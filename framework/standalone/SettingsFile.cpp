/*
 * Keeps the settings in memory and, on save, merges this run's changes into whatever the file
 * holds by then. Two snapshots drive the merge: asRead, the values last read or saved, and
 * atStart, which markStart moves forward once start-up has adjusted them. save() compares the
 * current values with these, rereads the file under the folder's lock, and writes only if the
 * merged result differs from it.
 */
#include "SettingsFile.h"

#include "framework/files/FileReplacement.h"
#include "framework/files/FolderLock.h"
#include "framework/files/Paths.h"
#include "framework/files/RegularFileRead.h"

namespace qlk::standalone
{
SettingsFile::SettingsFile (const juce::File& settingsFile, const SettingsFileCheck& check)
    : juce::PropertySet (false),
      file (settingsFile),
      mayWrite (check.mayWrite),
      asRead (check.values),
      atStart (check.values)
{
    // Filling the array directly bypasses setValue, so loading does not count as a change to
    // notify.
    for (const auto& [key, value] : asRead)
        getAllProperties().set (fromUtf8 (key), fromUtf8 (value));
}

SettingsValues SettingsFile::currentValues()
{
    // The lock is held across the whole loop so that each index pairs a key with its own value.
    const juce::ScopedLock propertiesLocked (getLock());
    const auto& all = getAllProperties();
    SettingsValues values;
    for (int i = 0; i < all.size(); ++i)
        values[utf8 (all.getAllKeys()[i])] = utf8 (all.getAllValues()[i]);
    return values;
}

void SettingsFile::markStart() { atStart = currentValues(); }

juce::String SettingsFile::save()
{
    const auto ours = currentValues();
    if (! mayWrite || ours == asRead)
        return {};

    const auto cannotSave = [this] (const std::string& why)
    {
        return "cannot save settings file " + file.getFullPathName() + " (" + juce::String (why) + ")";
    };

    const auto target = followedLinks (file);
    if (! target.error.empty())
        return cannotSave (target.error);
    // Refusals are checked before the folder is created, so a refused save leaves no new folder
    // behind.
    if (const auto why = files::whyNotReplaceable (target.path); ! why.empty())
        return cannotSave (why);
    const auto folder = target.file.getParentDirectory();
    if (const auto created = folder.createDirectory(); created.failed())
        return cannotSave (created.getErrorMessage().toStdString());

    // Another instance may have saved since this one read the file: read it again, under the
    // folder's lock, and change only what this run changed.
    const files::FolderLock folderLocked (folder);
    // An absent file is not an error: onDisk stays empty and the merge starts from nothing.
    const auto read = files::readRegularFile (file, kMaxSettingsBytes);
    SettingsValues onDisk;
    if (read.outcome == files::RegularFileRead::Outcome::failed)
        return cannotSave ("it can no longer be read: " + read.error);
    if (read.outcome == files::RegularFileRead::Outcome::read)
    {
        const auto parsed = parseSettingsText (read.text());
        if (! parsed.has_value())
            return cannotSave ("it no longer parses, and is left as it is");
        onDisk = *parsed;
    }

    const auto merged = mergeSettings (onDisk, asRead, atStart, ours);
    if (merged.values != onDisk)
    {
        const auto text = settingsText (merged.values);
        if (const auto why = files::replaceFileContent (target.path, text.data(), text.size()); ! why.empty())
            return cannotSave (why);
    }
    // Reached only when the write succeeded or was not needed. Every failure returns earlier with
    // both snapshots untouched, so the same changes are tried again at the next save.
    asRead = ours;
    atStart = ours;

    // The save has succeeded by here; a text returned from this point reports replaced values, not
    // a failure.
    if (merged.replaced.empty())
        return {};
    juce::StringArray keys;
    for (const auto& key : merged.replaced)
        keys.add (fromUtf8 (key));
    return "settings file " + file.getFullPathName() + " was changed by another program while this one ran; its "
           + keys.joinIntoString (", ") + " replaced by this one's";
}
} // namespace qlk::standalone
