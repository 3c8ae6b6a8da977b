/*
 * Carries an output from its resolved target to a finished file. openOutput gives a stream into a
 * temporary file or straight into a device or FIFO, and commit() puts a temporary file in place.
 * Stream and OpenedOutput share one WriteStatus, so a failure met while the stream is being
 * destroyed can still be read. The order is: write, destroy the stream, look for a signal and a
 * recorded failure, then commit.
 */
#include "OutputFile.h"

#include "DescriptorStream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace crvd::tools
{
AtomicFile::AtomicFile (std::unique_ptr<qlk::files::AtomicFile> temporary) : file (std::move (temporary)) {}

std::unique_ptr<AtomicFile> AtomicFile::create (const std::string& target, std::string& error)
{
    // Created and registered for removal with no moment between the two.
    const SignalsHeld held;
    auto temporary = qlk::files::AtomicFile::create (target, error);
    if (temporary == nullptr)
        return nullptr;
    std::unique_ptr<AtomicFile> file (new AtomicFile (std::move (temporary)));
    // The registration keeps the folder's descriptor number, not a duplicate, so `file` has to
    // live as long as `removal` does.
    file->removal.emplace (file->file->folderDescriptor(), file->file->temporaryName().c_str());
    return file;
}

AtomicFile::~AtomicFile()
{
    // Removed, and its registration dropped, with no signal in between.
    const SignalsHeld held;
    file.reset();
    removal.reset();
}

std::string AtomicFile::commit()
{
    auto error = file->commit();
    // After a failed rename the registration stays, so a signal still removes the temporary file
    // until the destructor does.
    if (error.empty())
        removal.reset();
    return error;
}

OpenedOutput openOutput (const OutputTarget& target, const std::string& named)
{
    OpenedOutput opened;
    opened.status = std::make_shared<WriteStatus>();
    if (! target.error.empty())
    {
        // findOutputTarget has already put "cannot write" and the name in front, so the text is
        // passed on unchanged.
        opened.error = target.error;
        return opened;
    }

    const auto cannot = "cannot write " + quoted (named) + ": ";
    if (target.kind == OutputTarget::Kind::writeThrough)
    {
        // Opened for writing only, never created or truncated: a FIFO waits for its reader, as a
        // shell redirection does, and an interruption ends the wait.
        for (;;)
        {
            const int fd = ::open (target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            if (fd >= 0)
            {
                opened.stream = std::make_unique<DescriptorStream> (fd, DescriptorStream::Kind::sequential,
                                                                    opened.status);
                return opened;
            }
            // EINTR with no signal recorded is no request to stop, so the open is tried again.
            if (errno == EINTR && interruptingSignal() == 0)
                continue;
            opened.error = cannot + (errno == EINTR ? "interrupted while waiting for a reader" : std::strerror (errno));
            return opened;
        }
    }

    std::string why;
    auto file = AtomicFile::create (target.path, why);
    if (file == nullptr)
    {
        opened.error = cannot + why;
        return opened;
    }
    // The stream now owns the descriptor and syncs and closes it when destroyed, while `file`
    // still looks after the temporary name. The stream therefore has to go before commit().
    opened.stream = std::make_unique<DescriptorStream> (file->takeDescriptor(), DescriptorStream::Kind::file,
                                                        opened.status);
    opened.file = std::move (file);
    return opened;
}

std::string writeFailure (const std::string& named, const WriteStatus& status)
{
    return "writing " + quoted (named) + " failed: " + status.reason;
}

std::string interruptedMessage (int signal, const std::string& named)
{
    return "interrupted by " + signalName (signal) + "; " + quoted (named) + " was not written";
}

std::string writeOutputFile (const std::string& named, const void* data, size_t size)
{
    if (const int signal = interruptingSignal(); signal != 0)
        return interruptedMessage (signal, named);
    auto output = openOutput (findOutputTarget (named), named);
    if (output.stream == nullptr)
        return output.error;
    // The result can be ignored: a failed write is also recorded in the status, read below
    // together with any failure to sync or close.
    output.stream->write (data, size);
    output.stream.reset(); // syncs and closes
    // Asked before the status, since a write stopped by a signal is recorded there as a plain
    // "interrupted", without the signal's name.
    if (const int signal = interruptingSignal(); signal != 0)
        return interruptedMessage (signal, named);
    if (output.status->failed)
        return writeFailure (named, *output.status);
    if (auto error = output.commit(); ! error.empty())
        return "cannot replace " + quoted (named) + ": " + error;
    return {};
}
} // namespace crvd::tools
