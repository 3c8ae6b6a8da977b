/*
 * Formats the factory presets as a padded list and as the message that refuses an unknown name.
 */
#include "PresetChoice.h"

#include "source/presets/FactoryPresets.h"

#include <algorithm>
#include <cstring>

namespace crvd::render
{
std::string formatPresetList()
{
    // The longest name sets the column: with names of 4 and 9 characters, the shorter is followed
    // by 9 + 2 - 4 = 7 spaces and the longer by 2.
    std::size_t width = 0;
    for (const auto& preset : presets::factoryPresets())
        width = std::max (width, std::strlen (preset.name));
    std::string list;
    for (const auto& preset : presets::factoryPresets())
        list += std::string (preset.name) + std::string (width + 2 - std::strlen (preset.name), ' ') + preset.purpose
                + "\n";
    return list;
}

std::string unknownPresetMessage (const std::string& name)
{
    std::string names;
    for (const auto& preset : presets::factoryPresets())
        names += std::string (names.empty() ? "" : ", ") + "'" + preset.name + "'";
    return "no factory preset is named '" + name + "'; the presets are " + names;
}
} // namespace crvd::render
