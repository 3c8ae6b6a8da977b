#include "StateFile.h"

#include "framework/state/StateBlock.h"


namespace crvd::render
{
namespace
{
std::string named (const juce::File& file) { return "'" + file.getFullPathName().toStdString() + "'"; }

// Why the processor would refuse the block, in the words of the reader it restores through; empty
// when it would take it.
std::string whyRefused (const juce::MemoryBlock& data, const juce::String& expectedRootTag)
{
    const auto notOurs = "is not a saved " + expectedRootTag.toStdString() + " state";
    if (! qlk::state::readStateBlockHeader (data.getData(), data.getSize()).has_value())
        return notOurs;
    const auto reading = qlk::state::readStateBlock (data.getData(), data.getSize());
    if (! reading.document.has_value())
        return reading.refusal;
    return reading.document->hasRootTag (expectedRootTag.toStdString()) ? std::string() : notOurs;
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

    if (const auto why = whyRefused (read.data, expectedRootTag); ! why.empty())
        read.error = "--state-in " + named (file) + " " + why;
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
