// The factory presets as VST3 hosts find them: one .vstpreset per preset in the folder hosts read
// (the build's, or the installed one for the installed copy of this suite), each read as a host
// reads it and its "Comp" chunk given to a new instance's setState, which must then hold exactly
// the preset's values and save exactly the chunk again.

#include "source/presets/FactoryPresets.h"
#include "support/ProcessorHarness.h"
#include "vst3/host/ClassId.h"
#include "vst3/host/InstanceFixture.h"
#include "vst3/host/ParameterId.h"
#include "vst3/host/PresetFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef CORVID_VST3_PRESETS
#error "The build passes the folder of the .vstpreset files it made as CORVID_VST3_PRESETS"
#endif

namespace
{
namespace fs = std::filesystem;

constexpr vst3host::ClassId kProcessorClass { 0xABCDEF01, 0x9182FAEB, "QLNC", "AAAA" };

// The class ID as the preset header spells it: the registry form's 32 digits.
std::string headerClassId()
{
    std::string digits;
    for (const char c : kProcessorClass.registryText())
        if (std::isxdigit (static_cast<unsigned char> (c)))
            digits += c;
    return digits;
}

std::vector<std::uint8_t> bytesOf (const fs::path& file)
{
    std::ifstream in (file, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

fs::path presetFolder() { return CORVID_VST3_PRESETS; }

TEST (Vst3PresetFiles, TheFolderHostsReadHoldsOneFilePerFactoryPreset)
{
    std::vector<std::string> found, expected;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator (presetFolder(), error))
        found.push_back (entry.path().filename().string());
    ASSERT_FALSE (error) << presetFolder() << ": " << error.message();
    for (const auto& preset : crvd::presets::factoryPresets())
        expected.push_back (std::string (preset.name) + ".vstpreset");
    std::sort (found.begin(), found.end());
    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (found, expected);
}

TEST (Vst3PresetFiles, EachSetsExactlyItsPresetsValuesThroughSetState)
{
    const testsupport::ProcessorHarness reference;
    for (const auto& preset : crvd::presets::factoryPresets())
    {
        SCOPED_TRACE (preset.name);
        const auto path = presetFolder() / (std::string (preset.name) + ".vstpreset");
        const auto read = vst3host::readPresetFile (bytesOf (path));
        ASSERT_TRUE (read.file.has_value()) << path << ": " << read.error;
        const auto& file = *read.file;
        EXPECT_EQ (file.version, 1);
        EXPECT_EQ (file.classId, headerClassId()) << "hosts give the preset only to the class it names";
        EXPECT_EQ (vst3host::metaInfoAttribute (file.metaInfo, "Name"), preset.name) << file.metaInfo;
        EXPECT_EQ (vst3host::metaInfoAttribute (file.metaInfo, "PlugInName"), "Corvid");

        auto instance = vst3host::newInstance();
        ASSERT_NE (instance, nullptr);
        ASSERT_EQ (instance->setState (file.componentState), Steinberg::kResultTrue);
        for (const auto* id : crvd::ids::all)
        {
            auto& parameter = reference.parameter (id);
            auto value = parameter.convertFrom0to1 (parameter.getDefaultValue());
            for (const auto& [presetId, presetValue] : preset.values)
                if (std::string_view (presetId) == id)
                    value = presetValue;
            EXPECT_NEAR (instance->controller().getParamNormalized (vst3host::vst3ParameterId (id)),
                         parameter.convertTo0to1 (value), 1.0e-6)
                << id;
        }
        EXPECT_EQ (instance->controller().getParamNormalized (vst3host::kHostBypassId), 0.0) << "the host's bypass";
        EXPECT_EQ (instance->getState(), file.componentState) << "the chunk is not what the module itself saves";
    }
}
} // namespace
