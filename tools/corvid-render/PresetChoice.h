#pragma once

#include <string>

namespace crvd::render
{
// The factory presets --list-presets prints: each name, padded, and what it is for.
std::string formatPresetList();

// Why --preset NAME is refused: no such preset, and the names there are.
std::string unknownPresetMessage (const std::string& name);
} // namespace crvd::render
