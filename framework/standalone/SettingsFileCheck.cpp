/*
 * Decides, before the settings are used, which values the program starts with and whether it may
 * write the file later. checkSettingsFile reads the file, works out whether its link target can be
 * replaced, then parses the text and tests the plug-in state inside it. The outcome is one of
 * three: the file's values, defaults with the unusable file moved aside, or a start that must not
 * write.
 */
#include "SettingsFileCheck.h"

#include "framework/files/FileReplacement.h"
#include "framework/files/Paths.h"
#include "framework/files/RegularFileRead.h"
#include "framework/state/EncodedBlock.h"
#include "framework/state/StateBlock.h"

namespace qlk::standalone
{
namespace
{
// Why the file's values are unusable, or empty.
juce::String whyUnusable (const std::optional<SettingsValues>& values)
{
    if (! values.has_value())
        return "it does not parse";
    // Settings without a plug-in state are usable; only a state that is present has to pass.
    if (const auto state = values->find (kPluginStateKey); state != values->end())
        if (const auto why = whyPluginStateRefused (state->second); why.isNotEmpty())
            return "its " + juce::String (kPluginStateKey) + " is refused: " + why;
    return {};
}
} // namespace

juce::String whyPluginStateRefused (std::string_view encoded)
{
    // The encoded text is checked before decoding, so a malformed one is refused with its own
    // reason and never reaches the state reader.
    const auto check = state::checkEncodedBlock (encoded);
    if (! check.wellFormed())
        return state::describe (check.fault);

    juce::MemoryBlock block;
    // The length is passed along because a string_view need not end in a null character.
    block.fromBase64Encoding (juce::String (juce::CharPointer_ASCII (encoded.data()), encoded.size()));
    if (const auto reading = state::readStateBlock (block.getData(), block.getSize()); ! reading.document.has_value())
        return "it " + juce::String (reading.refusal);
    return {};
}

SettingsTarget followedLinks (const juce::File& settings)
{
    const auto end = files::followLinks (settings.getFullPathName().toStdString());
    return { juce::File (juce::String::fromUTF8 (end.path.c_str())), end.path, end.error };
}

SettingsFileCheck checkSettingsFile (const juce::File& file)
{
    const auto path = file.getFullPathName();
    const juce::String leftAlone = ": running with defaults; it is left as it is";

    const auto read = files::readRegularFile (file, kMaxSettingsBytes);
    // This returns before any move is attempted, so a file that could not be read stays where it
    // is.
    if (read.outcome == files::RegularFileRead::Outcome::failed)
        return { false, "cannot read settings file " + path + " (" + juce::String (read.error) + ")" + leftAlone, {} };

    // Where a save would write, and where an unusable file is kept aside: a link stays.
    const auto target = followedLinks (file);
    // A link that cannot be followed takes precedence, as there is then no target to test.
    const auto writeRefusal = target.error.empty() ? files::whyNotReplaceable (target.path) : target.error;
    // The program starts with these values, and saves its changes unless the file may not be written.
    const auto startingWith = [&] (SettingsValues values) -> SettingsFileCheck
    {
        // The values are handed over in both cases; a refusal only turns saving off and adds the
        // notice.
        if (writeRefusal.empty())
            return { true, {}, std::move (values) };
        return { false,
                 "cannot write settings file " + path + " (" + juce::String (writeRefusal)
                     + "): changes will not be saved",
                 std::move (values) };
    };

    if (read.outcome == files::RegularFileRead::Outcome::absent)
        return startingWith ({});

    auto values = parseSettingsText (read.text());
    const auto unusable = whyUnusable (values);
    // Dereferencing relies on whyUnusable giving a reason for an empty optional, so values holds
    // something here.
    if (unusable.isEmpty())
        return startingWith (std::move (*values));

    // The suffix is added to the full name, so "a.settings" becomes "a.settings.bad" in the
    // target's folder, not the link's.
    const auto aside = target.file.getSiblingFile (target.file.getFileName() + ".bad");
    auto keepRefusal = writeRefusal;
    // The move is tried only when writing is allowed. Either refusal ends with mayWrite false,
    // which keeps a later save from overwriting the unusable file.
    if (keepRefusal.empty() && ! target.file.moveFileTo (aside))
        keepRefusal = "it cannot be moved there";
    if (! keepRefusal.empty())
        return { false,
                 "cannot use settings file " + path + " (" + unusable + "), nor keep it as " + aside.getFullPathName()
                     + " (" + juce::String (keepRefusal) + ")" + leftAlone,
                 {} };

    // The original name is free after the move, so saving is allowed and creates a new file there.
    return { true,
             "cannot use settings file " + path + " (" + unusable + "): kept as " + aside.getFullPathName()
                 + "; running with defaults",
             {} };
}
} // namespace qlk::standalone
