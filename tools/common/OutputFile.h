#pragma once

#include "Interruption.h"
#include "OutputTarget.h"
#include "WriteStatus.h"

#include "framework/files/AtomicFile.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <string>

namespace crvd::tools
{
// How every tool writes a file it is asked to write, as its --help tells it: after a sentence on
// the temporary name and the rename.
inline constexpr char kOutputRulesHelp[] =
    R"(  - a file that is replaced keeps its permissions and, where you may set them, its owner and
    group; one you may not write is refused, as the shell's > refuses it, and nothing is written;
  - the rename gives the name a new file: other hard links to the old file keep the old content;
  - a symbolic link stays as it is: the file it points to is replaced the same way, with the
    temporary file beside that file (a link to a file that does not exist yet creates it);
  - a device or FIFO (/dev/null, a named pipe) is written straight through, with no temporary
    file and no rename; a failed or interrupted run leaves there what it had written so far;
  - the name is used byte for byte, whether or not it is UTF-8;
  - a signal that would end the program (Ctrl-C, SIGTERM, a hang-up, a file size limit
    exceeded...) removes the temporary file first.
)";

// A file written under a temporary name beside its target and renamed over it only by commit()
// (qlk::files::AtomicFile, which says what becomes of the replaced file's mode, owner and links),
// registered for removal so that a signal ending the program never leaves it behind either.
class AtomicFile
{
public:
    // Null, with the reason in `error`, when the temporary file cannot be made.
    static std::unique_ptr<AtomicFile> create (const std::string& target, std::string& error);
    ~AtomicFile();

    // The temporary file, open for writing; the caller owns it from here on.
    int takeDescriptor() { return file->takeDescriptor(); }

    // Renames the finished temporary file over the target; empty on success, otherwise why not.
    std::string commit();

private:
    explicit AtomicFile (std::unique_ptr<qlk::files::AtomicFile> temporary);

    std::unique_ptr<qlk::files::AtomicFile> file;
    std::optional<RemovedOnSignal> removal;
};

// An output being written: into an AtomicFile, or straight into a device or FIFO.
struct OpenedOutput
{
    std::unique_ptr<AtomicFile> file; // null when writing through
    // Records any failed write or flush in `status`, which stays readable after the stream is
    // handed to (and deleted by) an audio writer.
    std::unique_ptr<juce::OutputStream> stream;
    std::shared_ptr<WriteStatus> status;
    std::string error; // set when `stream` is null

    bool writesThrough() const { return file == nullptr; }

    // Puts the finished output in place; empty on success, otherwise why not.
    std::string commit() { return file != nullptr ? file->commit() : std::string(); }
};

// `named` is the path as the user gave it, for messages.
OpenedOutput openOutput (const OutputTarget& target, const std::string& named);

// What the tools say when an output was not written.
std::string writeFailure (const std::string& named, const WriteStatus& status);
std::string interruptedMessage (int signal, const std::string& named);

// Writes `data` as the whole of the file named, by the rules above; empty on success, otherwise
// the message. Nothing is replaced once a signal has arrived (interruptingSignal()).
std::string writeOutputFile (const std::string& named, const void* data, size_t size);
} // namespace crvd::tools
