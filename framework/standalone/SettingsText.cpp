/*
 * Converts a settings file between its XML text and a map, and merges this program's settings into
 * what the file holds now. Both conversions use parsedXml, which gives JUCE a text only after the
 * state reader accepts it; on a null result, parsing reports no settings while writing stores the
 * value as a plain attribute. The merge starts from the disk's map, so keys known only there
 * survive.
 */
#include "SettingsText.h"

#include "framework/state/StateText.h"

namespace qlk::standalone
{
namespace
{
const juce::String kFileTag = "PROPERTIES";
const juce::String kValueTag = "VALUE";
const juce::String kNameAttribute = "name";
const juce::String kValueAttribute = "val";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// JUCE's reader, given only a document it reads safely (no entities to expand, a bounded depth).
std::unique_ptr<juce::XmlElement> parsedXml (std::string_view text)
{
    if (! state::whyUnsafeForJucesXmlReader (text).empty())
        return nullptr;
    return juce::parseXML (juce::String::fromUTF8 (text.data(), static_cast<int> (text.size())));
}

bool differ (const SettingsValues& a, const SettingsValues& b, const std::string& key)
{
    const auto inA = a.find (key);
    const auto inB = b.find (key);
    // A key missing from both maps counts as equal; missing from one, it differs even if the other
    // holds an empty string.
    if (inA == a.end() || inB == b.end())
        return (inA == a.end()) != (inB == b.end());
    return inA->second != inB->second;
}
} // namespace

std::optional<SettingsValues> parseSettingsText (std::string_view text)
{
    if (text.substr (0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
        text.remove_prefix (kUtf8ByteOrderMark.size());

    const auto document = parsedXml (text);
    if (document == nullptr || ! document->hasTagName (kFileTag))
        return std::nullopt;

    SettingsValues values;
    for (const auto* element : document->getChildWithTagNameIterator (kValueTag))
    {
        const auto name = element->getStringAttribute (kNameAttribute);
        if (name.isEmpty())
            continue;
        const auto* child = element->getFirstChildElement();
        // A child element takes precedence over the attribute, and a repeated name overwrites the
        // earlier value.
        values[utf8 (name)] = utf8 (child != nullptr
                                        ? child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                        : element->getStringAttribute (kValueAttribute));
    }
    return values;
}

std::string settingsText (const SettingsValues& values)
{
    juce::XmlElement document (kFileTag);
    for (const auto& [key, value] : values)
    {
        auto* element = document.createNewChildElement (kValueTag);
        element->setAttribute (kNameAttribute, fromUtf8 (key));
        // A value that is XML itself goes in as an element, as JUCE's PropertiesFile writes it.
        if (auto xml = parsedXml (value))
            element->addChildElement (xml.release());
        else
            element->setAttribute (kValueAttribute, fromUtf8 (value));
    }
    return utf8 (document.toString());
}

MergedSettings mergeSettings (const SettingsValues& onDisk, const SettingsValues& asRead, const SettingsValues& atStart,
                              const SettingsValues& ours)
{
    MergedSettings merged { onDisk, {} };
    auto keys = asRead;
    keys.insert (atStart.begin(), atStart.end());
    keys.insert (ours.begin(), ours.end());
    for (const auto& entry : keys)
    {
        const auto& key = entry.first;
        const auto mine = ours.find (key);
        if (! differ (ours, asRead, key))
        {
            // The value is as it was read, so the disk's stands: read 1, ours 1, disk 2 gives 2. A
            // key gone from the disk is put back.
            if (mine != ours.end() && onDisk.count (key) == 0)
                merged.values[key] = mine->second;
            continue;
        }

        if (differ (onDisk, asRead, key))
        {
            // With read 1, start 2, ours 2 and disk 3, the change dates from startup and 3 stays.
            // With ours 4, 4 is written and the key is listed in `replaced`.
            if (! differ (ours, atStart, key))
                continue;
            // Another program wrote a value of its own there (not merely removed it).
            if (onDisk.count (key) != 0 && differ (onDisk, ours, key))
                merged.replaced.push_back (key);
        }
        // Ours differs from what was read, so a key missing here was removed by this program, and
        // the removal is carried over.
        if (mine != ours.end())
            merged.values[key] = mine->second;
        else
            merged.values.erase (key);
    }
    return merged;
}
} // namespace qlk::standalone
