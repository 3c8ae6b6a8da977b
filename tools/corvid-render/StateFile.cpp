#include "StateFile.h"

#include "framework/state/StateBlock.h"
#include "tools/common/NumberText.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <string_view>

namespace crvd::render
{
namespace
{
std::string named (const juce::File& file) { return "'" + file.getFullPathName().toStdString() + "'"; }

// Why the guarded reader refused the block, checked in the order it checks. Only text that has
// passed its checks on the bytes reaches an XML parser here.
std::string whyRefused (const juce::MemoryBlock& data, const juce::String& expectedRootTag)
{
    const auto notOurs = "is not a saved " + expectedRootTag.toStdString() + " state";
    const auto header = qlk::state::readStateBlockHeader (data.getData(), data.getSize());
    if (! header.has_value())
        return notOurs;
    if (! header->namesTextItHolds())
        return "is cut short: its header names " + std::to_string (header->declaredLength) + " bytes of text, the file holds "
               + std::to_string (header->bytesAfterHeader);

    const auto text = header->text();
    if (! qlk::state::isWellFormedUtf8WithoutNul (text))
        return "holds text that is not UTF-8, or a NUL byte";
    if (qlk::state::endsInsideHexCharacterReference (text))
        return "ends inside a character reference";

    const auto xml = juce::parseXML (juce::String::fromUTF8 (text.data(), static_cast<int> (text.size())));
    if (xml == nullptr)
        return "is not well-formed XML";
    if (! xml->hasTagName (expectedRootTag))
        return notOurs;
    for (const auto* child : xml->getChildIterator())
    {
        const auto value = child->getStringAttribute ("value");
        if (child->hasAttribute ("value") && ! tools::parseNumber (value.toStdString()))
            return "is refused: parameter '" + child->getStringAttribute ("id").toStdString() + "' has the value '"
                   + value.toStdString() + "'";
    }
    return "is refused by the processor";
}
} // namespace

StateRead readStateFile (const juce::File& file, const juce::String& expectedRootTag)
{
    StateRead read;
    if (file.isDirectory())
    {
        read.error = "--state-in " + named (file) + " is a folder";
        return read;
    }
    if (! file.existsAsFile())
    {
        read.error = "--state-in " + named (file) + ": no such file";
        return read;
    }
    if (! file.loadFileAsData (read.data))
    {
        read.error = "--state-in " + named (file) + ": cannot read the file";
        return read;
    }

    const auto size = static_cast<int> (std::min<std::size_t> (read.data.getSize(), std::numeric_limits<int>::max()));
    const auto xml = qlk::state::readStateBlock (read.data.getData(), size);
    if (xml == nullptr || ! xml->hasTagName (expectedRootTag))
        read.error = "--state-in " + named (file) + " " + whyRefused (read.data, expectedRootTag);
    return read;
}

std::string writeStateFile (tools::OpenedOutput& output, const std::string& named, const juce::MemoryBlock& data)
{
    output.stream->write (data.getData(), data.getSize());
    output.stream.reset(); // syncs and closes
    if (output.status->failed)
        return "--state-out: cannot write " + tools::quoted (named) + ": " + output.status->reason;
    return {};
}
} // namespace crvd::render
