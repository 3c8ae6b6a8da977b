#pragma once

#include "Interruption.h"
#include "OutputTarget.h"
#include "WriteStatus.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <string>

namespace crvd::render
{
// A file written under a hidden temporary name beside its target and renamed over it only by
// commit(), so a run that fails or is interrupted never leaves a truncated file in its place.
// The temporary file is removed if commit() is never reached, also when a second signal ends
// the program.
class AtomicFile
{
public:
    explicit AtomicFile (const juce::File& target);

    const juce::File& temporaryFile() const { return temporary.getFile(); }

    // Renames the finished temporary file over the target; empty on success, otherwise why not.
    std::string commit();

private:
    juce::TemporaryFile temporary;
    RemovedOnSignal removal;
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
OpenedOutput openOutput (const OutputTarget& target, const juce::File& named);
} // namespace crvd::render
