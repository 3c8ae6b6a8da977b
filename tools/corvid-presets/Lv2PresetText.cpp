/*
 * Builds the Turtle text that describes factory presets in an LV2 bundle: presets.ttl with the
 * full data, and manifest entries that point to it. Both functions put the URIs in unchanged, so
 * callers must pass them ready for use between angle brackets, and both need the same preset URIs
 * for the entries to match.
 */
#include "Lv2PresetText.h"

#include <juce_core/juce_core.h>

namespace crvd::presets
{
namespace
{
// Marks where the appended entries begin. If this text changes, entries written under the old
// marker are no longer found and a rerun adds a second set.
constexpr std::string_view kMarker = "# Factory presets, described in presets.ttl\n";

std::string turtleString (std::string_view text)
{
    std::string out = "\"";
    for (const char c : text)
    {
        // A quote would end the literal and a backslash would start an escape, so each gets a
        // backslash in front: a"b becomes "a\"b".
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}
} // namespace

std::string turtleDecimal (float value)
{
    // The wrapper's own form for the preset Default, so that every preset's ports read alike.
    auto text = juce::String (value);
    // Text with a point or an exponent is left alone; bare digits such as 500 become 500.0.
    if (! text.containsAnyOf (".eE"))
        text << ".0";
    return text.toStdString();
}

std::string lv2PresetsTtl (std::string_view pluginUri, std::string_view stateKeyUri,
                           const std::vector<Lv2Preset>& presets)
{
    std::string ttl = "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                      "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                      "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
                      "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n";
    for (const auto& preset : presets)
    {
        ttl += "\n<" + preset.uri + ">\n\ta pset:Preset ;\n\tlv2:appliesTo <" + std::string (pluginUri) + "> ;\n"
               + "\trdfs:label " + turtleString (preset.label) + " ;\n";
        for (const auto& port : preset.ports)
            ttl += "\tlv2:port [ lv2:symbol " + turtleString (port.symbol) + " ; pset:value "
                   + turtleDecimal (port.value) + " ] ;\n";
        // The state comes last because its line carries the full stop that closes the preset. The
        // lines before it end in semicolons, so a preset without ports is still well formed.
        ttl += "\tstate:state [ <" + std::string (stateKeyUri) + "> " + turtleString (preset.stateString) + " ; ] .\n";
    }
    return ttl;
}

std::string manifestWithPresets (std::string_view manifest, std::string_view pluginUri,
                                 const std::vector<Lv2Preset>& presets)
{
    // Without a marker, find returns npos and substr keeps the whole manifest. With one,
    // everything from the marker onwards is dropped, including any text added after it by hand.
    std::string out (manifest.substr (0, manifest.find (kMarker)));
    out += kMarker;
    for (const auto& preset : presets)
        out += "<" + preset.uri + ">\n\ta pset:Preset ;\n\tlv2:appliesTo <" + std::string (pluginUri) + "> ;\n"
               + "\trdfs:seeAlso <presets.ttl> .\n\n";
    return out;
}
} // namespace crvd::presets
