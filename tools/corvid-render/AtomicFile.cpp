/*
 * Opens render outputs so that write errors are remembered and an ordinary file replaces its
 * target in one final step. openOutput() picks either a write-through stream or a stream on a
 * temporary file, and both share a WriteStatus with the caller. The stream has to be finished and
 * the status checked before commit(), which looks at neither.
 */
#include "AtomicFile.h"

#include "WriteThroughStream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace crvd::render
{
namespace
{
// Forwards to a file stream and records a failed write or flush, including the final flush
// made when the owner (an audio writer) deletes the stream.
class FailureRecordingStream final : public juce::OutputStream
{
public:
    FailureRecordingStream (std::unique_ptr<juce::FileOutputStream> stream, std::shared_ptr<WriteStatus> s)
        : inner (std::move (stream)), status (std::move (s))
    {
    }

    // Members are destroyed after this body, so inner is still alive and the last buffered bytes
    // are flushed with their result recorded.
    ~FailureRecordingStream() override { flush(); }

    void flush() override
    {
        // flush() returns nothing, so its outcome is read from the stream's status.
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
    bool note (bool ok) { return status->note (ok, inner->getStatus().getErrorMessage().toStdString()); }

    std::unique_ptr<juce::FileOutputStream> inner;
    std::shared_ptr<WriteStatus> status;
};

std::string quoted (const juce::File& file) { return "'" + file.getFullPathName().toStdString() + "'"; }
} // namespace

// The member order matters: removal takes its path from temporary, which must be constructed
// first.
AtomicFile::AtomicFile (const juce::File& target)
    : temporary (target, juce::TemporaryFile::useHiddenFile), removal (temporary.getFile().getFullPathName().toRawUTF8())
{
}

std::string AtomicFile::commit()
{
    const auto& from = temporary.getFile();
    const auto& to = temporary.getTargetFile();
    // The temporary file lies beside the target, so the rename stays within one directory. errno
    // is read at once, before another call can change it.
    if (std::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) != 0)
        return std::strerror (errno);
    // Released only after the rename worked; on failure the temporary file stays registered for
    // removal.
    removal.release();
    return {};
}

OpenedOutput openOutput (const OutputTarget& target, const juce::File& named)
{
    OpenedOutput opened;
    opened.status = std::make_shared<WriteStatus>();
    const auto cannot = "cannot write " + quoted (named) + ": ";
    if (! target.error.empty())
    {
        opened.error = target.error;
        return opened;
    }

    if (target.kind == OutputTarget::Kind::writeThrough)
    {
        std::string why;
        opened.stream = WriteThroughStream::open (target.file, opened.status, why);
        if (opened.stream == nullptr)
            opened.error = cannot + why;
        return opened;
    }

    auto file = std::make_unique<AtomicFile> (target.file);
    // Declared after file, so an early return closes the stream before the temporary file is
    // deleted.
    auto stream = std::make_unique<juce::FileOutputStream> (file->temporaryFile());
    if (stream->failedToOpen())
    {
        opened.error = cannot + stream->getStatus().getErrorMessage().toStdString();
        return opened;
    }
    opened.stream = std::make_unique<FailureRecordingStream> (std::move (stream), opened.status);
    opened.file = std::move (file);
    return opened;
}
} // namespace crvd::render
