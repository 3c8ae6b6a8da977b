#include "AtomicFile.h"

namespace crvd::render
{
namespace
{
// Forwards to a file stream and records a failed write or flush, including the final flush
// made when the owner (an audio writer) deletes the stream.
class FailureRecordingStream final : public juce::OutputStream
{
public:
    FailureRecordingStream (std::unique_ptr<juce::FileOutputStream> stream, std::shared_ptr<bool> failedFlag)
        : inner (std::move (stream)), failed (std::move (failedFlag))
    {
    }

    ~FailureRecordingStream() override { flush(); }

    void flush() override
    {
        inner->flush();
        note (inner->getStatus().wasOk());
    }

    bool setPosition (juce::int64 position) override { return note (inner->setPosition (position)); }
    juce::int64 getPosition() override { return inner->getPosition(); }
    bool write (const void* data, size_t numBytes) override { return note (inner->write (data, numBytes)); }
    bool writeRepeatedByte (juce::uint8 byte, size_t numTimes) override
    {
        return note (inner->writeRepeatedByte (byte, numTimes));
    }

private:
    bool note (bool ok)
    {
        if (! ok)
            *failed = true;
        return ok;
    }

    std::unique_ptr<juce::FileOutputStream> inner;
    std::shared_ptr<bool> failed;
};
} // namespace

AtomicFile::AtomicFile (const juce::File& target) : temporary (target, juce::TemporaryFile::useHiddenFile) {}

OpenedAtomicFile openAtomicFile (const juce::File& target)
{
    OpenedAtomicFile opened;
    if (auto problem = problemWritingTo (target); ! problem.empty())
    {
        opened.error = problem;
        return opened;
    }

    auto file = std::make_unique<AtomicFile> (target);
    auto stream = std::make_unique<juce::FileOutputStream> (file->temporaryFile());
    if (stream->failedToOpen())
    {
        opened.error = "cannot write '" + target.getFullPathName().toStdString()
                       + "': " + stream->getStatus().getErrorMessage().toStdString();
        return opened;
    }

    opened.writeFailed = std::make_shared<bool> (false);
    opened.stream = std::make_unique<FailureRecordingStream> (std::move (stream), opened.writeFailed);
    opened.file = std::move (file);
    return opened;
}

bool AtomicFile::commit() { return temporary.overwriteTargetFileWithTemporary(); }

std::string problemWritingTo (const juce::File& target)
{
    const auto name = "cannot write '" + target.getFullPathName().toStdString() + "': ";
    if (target.isDirectory())
        return name + "it is a folder";
    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory())
        return name + "folder '" + folder.getFullPathName().toStdString() + "' does not exist";
    return {};
}
} // namespace crvd::render
