#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace crvd::presets
{
struct Lv2PortValue
{
    std::string symbol;
    float value; // as the host shows and sets the port
};

// A preset as the LV2 wrapper writes its program "Default": the processor's state string (restored
// as a saved state is) and every parameter port's value, which hosts set after the state.
struct Lv2Preset
{
    std::string uri, label, stateString;
    std::vector<Lv2PortValue> ports;
};

// The presets' own file (presets.ttl): each preset's label, port values and state.
std::string lv2PresetsTtl (std::string_view pluginUri, std::string_view stateKeyUri,
                           const std::vector<Lv2Preset>& presets);

// The bundle's manifest (whose prefixes the wrapper declares) with an entry for each preset that
// points to presets.ttl, after what the wrapper wrote; entries an earlier run appended are
// replaced, so a rerun writes the same file.
std::string manifestWithPresets (std::string_view manifest, std::string_view pluginUri,
                                 const std::vector<Lv2Preset>& presets);

// A port value as Turtle must hold it for hosts to take it: always a decimal ("500.0", not "500").
std::string turtleDecimal (float value);
} // namespace crvd::presets
