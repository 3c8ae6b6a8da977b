/*
 * Loads a saved state block for the renderer and writes one out. Reading opens the path, turns an
 * unsuitable kind of file into a message, bounds the size, and only then lets the block reader
 * judge the bytes; the first failure ends the sequence with its reason in the result. Writing
 * passes the bytes to an output the caller has opened and reports what that output's status
 * recorded.
 */
#include "StateFile.h"

#include "input/FileBytes.h"

#include "framework/state/StateBlock.h"

namespace crvd::render
{
namespace
{
// Why the processor would refuse the block, in the words of the reader it restores through; empty
// when it would take it.
std::string whyRefused (const juce::MemoryBlock& data, const juce::String& expectedRootTag)
{
    const auto notOurs = "is not a saved " + expectedRootTag.toStdString() + " state";
    // Bytes without a readable header get the plain wording; the reader's own refusal is kept for
    // a block whose header reads but whose document does not.
    if (! qlk::state::readStateBlockHeader (data.getData(), data.getSize()).has_value())
        return notOurs;
    const auto reading = qlk::state::readStateBlock (data.getData(), data.getSize());
    if (! reading.document.has_value())
        return reading.refusal;
    return reading.document->hasRootTag (expectedRootTag.toStdString()) ? std::string() : notOurs;
}
} // namespace

static_assert (kLargestStateFile == 1 << 20, "the refusal and --help say 1 MiB");

StateRead readStateFile (const std::string& path, const juce::String& expectedRootTag)
{
    StateRead read;
    const auto given = "--state-in " + tools::quoted (path);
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
    // The argument is evaluated before the resize, so the buffer is filled at full size and then
    // cut to the count read: a 300-byte file leaves 300 bytes, one that grew past the limit leaves
    // 1048577.
    read.data.setSize (file.readAt (0, read.data.getData(), read.data.getSize()));
    if (read.data.getSize() > kLargestStateFile)
        return tooLarge ("over 1 MiB");

    if (const auto why = whyRefused (read.data, expectedRootTag); ! why.empty())
        read.error = given + " " + why;
    return read;
}

std::string writeStateFile (tools::OpenedOutput& output, const std::string& named, const juce::MemoryBlock& data)
{
    output.stream->write (data.getData(), data.getSize());
    // The status is checked only after the stream is gone, so a failure while closing is reported
    // like one in the write above, whose own result is not used.
    output.stream.reset(); // syncs and closes
    if (output.status->failed)
        return "--state-out: cannot write " + tools::quoted (named) + ": " + output.status->reason;
    return {};
}
} // namespace crvd::render
