#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlk::standalone
{
// A settings file's values by key, as UTF-8.
using SettingsValues = std::map<std::string, std::string>;

inline std::string utf8 (const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }
inline juce::String fromUtf8 (const std::string& text)
{
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}

// The values of a settings file in juce::PropertiesFile's XML form (a PROPERTIES element of VALUE
// elements, each with its value as a "val" attribute or, for XML, as its child), or nothing when
// the text is not one. Text that would make JUCE 7.0.5's XML reader run past its end (malformed
// UTF-8, a NUL byte, an unfinished character reference at the end) is refused before it is parsed.
std::optional<SettingsValues> parseSettingsText (std::string_view text);

// The text of a settings file holding `values`, in the same form: what JUCE's PropertiesFile reads.
std::string settingsText (const SettingsValues& values);

struct MergedSettings
{
    SettingsValues values;
    // Keys to which another program wrote a value of its own since the file was read, and which
    // this one changed otherwise: its change is lost.
    std::vector<std::string> replaced;
};

// What to write over a settings file that holds `onDisk` now, when this program read `asRead`
// from it, started with `atStart` (what it read, with what it made of it: defaults, a state it
// restored as it encodes it, a window placed on the screen) and holds `ours` now. A key it holds
// otherwise than it read is written, unless another program wrote it since and this one did not
// change it after starting; a key the file lacks is written too. So two programs sharing the file
// keep each other's changes, unless both changed one key: then the later one's stays.
MergedSettings mergeSettings (const SettingsValues& onDisk, const SettingsValues& asRead, const SettingsValues& atStart,
                              const SettingsValues& ours);
} // namespace qlk::standalone
