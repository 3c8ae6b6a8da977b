/*
 * Builds .vstpreset files in memory, in the byte layout a JUCE-made VST3 plug-in reads. The class
 * ID, the component state and the MetaInfo text are made separately, and vst3PresetFile joins
 * them. Sizes and offsets count bytes, so fields must be written in exactly the order and width
 * the sums assume.
 */
#include "Vst3PresetFile.h"

#include <juce_data_structures/juce_data_structures.h>

namespace crvd::presets
{
namespace
{
constexpr const char* kPrivateDataMarker = "JUCEPrivateData";
constexpr int kClassIdLength = 32;
// 4 + 4 + 32 + 8 = 48 bytes, which is also where the component state starts.
constexpr juce::int64 kHeaderSize = 4 + 4 + kClassIdLength + 8;
} // namespace

juce::MemoryBlock vst3ComponentState (const juce::MemoryBlock& processorBlock)
{
    // Written to a stream of its own first, because its size has to follow it in the output.
    juce::MemoryOutputStream privateData;
    juce::ValueTree tree (kPrivateDataMarker);
    tree.setProperty ("Bypass", false, nullptr);
    tree.writeToStream (privateData);

    juce::MemoryOutputStream out;
    out.write (processorBlock.getData(), processorBlock.getSize());
    out.writeInt64 (0);
    out.write (privateData.getData(), privateData.getDataSize());
    // Size and marker come after the data so that a reader can work backwards from the end: find
    // the marker, read the size, then step back over the private data. The marker is written
    // without a terminating zero.
    out.writeInt64 (static_cast<juce::int64> (privateData.getDataSize()));
    out.write (kPrivateDataMarker, std::strlen (kPrivateDataMarker));
    return out.getMemoryBlock();
}

juce::MemoryBlock vst3PresetFile (std::string_view classId, const juce::MemoryBlock& componentState,
                                  const juce::String& metaInfoXml)
{
    // Checked in debug builds only. An ID of another length would shift everything after it away
    // from the stored offsets.
    jassert (classId.size() == static_cast<std::size_t> (kClassIdLength));
    // Converted to UTF-8 before measuring, so infoSize counts bytes and not characters.
    const auto info = metaInfoXml.toStdString();
    const auto componentOffset = kHeaderSize;
    const auto componentSize = static_cast<juce::int64> (componentState.getSize());
    const auto infoOffset = componentOffset + componentSize;
    const auto infoSize = static_cast<juce::int64> (info.size());

    juce::MemoryOutputStream out;
    out.write ("VST3", 4);
    out.writeInt (1);
    out.write (classId.data(), classId.size());
    // The chunk list's position is needed before the chunks are written, hence the sums above.
    // With 100 bytes of state and 300 of info, the info starts at 148 and the list at 448.
    out.writeInt64 (infoOffset + infoSize);
    out.write (componentState.getData(), componentState.getSize());
    out.write (info.data(), info.size());

    out.write ("List", 4);
    // The number of entries that follow; it must grow with any chunk added to the list.
    out.writeInt (2);
    out.write ("Comp", 4);
    out.writeInt64 (componentOffset);
    out.writeInt64 (componentSize);
    out.write ("Info", 4);
    out.writeInt64 (infoOffset);
    out.writeInt64 (infoSize);
    return out.getMemoryBlock();
}

juce::String vst3MetaInfo (const juce::String& presetName, const juce::String& pluginName,
                           const juce::String& pluginCategory)
{
    juce::XmlElement metaInfo ("MetaInfo");
    const auto attribute = [&metaInfo] (const char* id, const juce::String& value)
    {
        // metaInfo owns the new child, so nothing has to be deleted here.
        auto* attr = metaInfo.createNewChildElement ("Attr");
        attr->setAttribute ("id", id);
        attr->setAttribute ("value", value);
        attr->setAttribute ("type", "string");
        attr->setAttribute ("flags", "writeProtected");
    };
    attribute ("MediaType", "VstPreset");
    attribute ("PlugInName", pluginName);
    attribute ("PlugInCategory", pluginCategory);
    attribute ("Name", presetName);
    juce::XmlElement::TextFormat format;
    // The XML declaration names the encoding that vst3PresetFile uses when it stores the text.
    format.customEncoding = "utf-8";
    format.newLineChars = "\n";
    return metaInfo.toString (format);
}

juce::String vst3ProcessorClassId (std::uint32_t manufacturerCode, std::uint32_t pluginCode)
{
    const auto hex = [] (std::uint32_t word)
    {
        // Padding keeps leading zeros, so 0x1 gives 00000001. Four words of eight digits make the
        // 32 characters the header needs.
        return juce::String::toHexString (static_cast<int> (word)).paddedLeft ('0', 8);
    };
    return (hex (0xABCDEF01u) + hex (0x9182FAEBu) + hex (manufacturerCode) + hex (pluginCode)).toUpperCase();
}
} // namespace crvd::presets
