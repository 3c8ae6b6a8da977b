#include "StateFile.h"

#include "input/FileBytes.h"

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

static_assert (kLargestStateFile == 1 << 20, "the refusal and --help say 1 MiB");

StateRead readStateFile (const std::string& path, const juce::String& expectedRootTag)
{
    StateRead read;
    const auto given = "--state-in '" + path + "'";
    const auto opened = openForReading (path);
    switch (opened.problem)
    {
        case FileProblem::none: break;
        case FileProblem::missing: read.error = given + ": no such file"; return read;
        case FileProblem::folder: read.error = given + " is a folder"; return read;
        case FileProblem::pipe: read.error = given + " is a pipe or FIFO, not a saved state file"; return read;
        case FileProblem::device: read.error = given + " is a device, not a saved state file"; return read;
        case FileProblem::other: read.error = given + ": cannot read the file (" + opened.reason + ")"; return read;
    }

    const auto& file = *opened.bytes;
    const auto tooLarge = [&] (const std::string& size)
    {
        read.error = given + " is " + size + "; a saved state is a few hundred bytes, and files over 1 MiB are refused";
        return read;
    };
    if (file.size() > kLargestStateFile)
        return tooLarge (std::to_string (file.size()) + " bytes");
    // One byte more than the limit tells a file that has grown since it was opened.
    read.data.setSize (static_cast<std::size_t> (kLargestStateFile + 1));
    read.data.setSize (file.readAt (0, read.data.getData(), read.data.getSize()));
    if (read.data.getSize() > kLargestStateFile)
        return tooLarge ("over 1 MiB");

    const auto size = static_cast<int> (read.data.getSize());
    const auto xml = qlk::state::readStateBlock (read.data.getData(), size);
    if (xml == nullptr || ! xml->hasTagName (expectedRootTag))
        read.error = given + " " + whyRefused (read.data, expectedRootTag);
    return read;
}

std::string writeStateFile (OpenedOutput& output, const juce::File& file, const juce::MemoryBlock& data)
{
    output.stream->write (data.getData(), data.getSize());
    output.stream.reset(); // flushes
    if (output.status->failed)
        return "--state-out: cannot write " + named (file) + ": " + output.status->reason;
    return {};
}
} // namespace crvd::render
