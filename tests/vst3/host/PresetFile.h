#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vst3host
{
// A .vstpreset file read as a host reads it (Steinberg's preset format): the header's class ID and
// each chunk the list names, found through the list's offsets.
struct PresetFile
{
    std::int32_t version = 0;
    std::string classId;                      // 32 ASCII hex digits
    std::vector<std::uint8_t> componentState; // the "Comp" chunk, for the component's setState
    std::string metaInfo;                     // the "Info" chunk's XML; empty when there is none
};

struct PresetFileRead
{
    std::optional<PresetFile> file;
    std::string error; // why it is not one, when `file` is empty
};

PresetFileRead readPresetFile (const std::vector<std::uint8_t>& bytes);

// The value of <Attr id="ID" value="..."/> in MetaInfo XML; empty when there is none. Reads the
// five predefined entities.
std::string metaInfoAttribute (const std::string& metaInfo, const std::string& id);
} // namespace vst3host
