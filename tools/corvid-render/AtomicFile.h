#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string>

namespace crvd::render
{
// A file written under a hidden temporary name beside its target and renamed over it only by
// commit(), so a run that fails or is interrupted never leaves a truncated file in its place.
// The temporary file is removed if commit() is never reached.
class AtomicFile
{
public:
    explicit AtomicFile (const juce::File& target);

    const juce::File& temporaryFile() const { return temporary.getFile(); }

    // Renames the finished temporary file over the target.
    bool commit();

private:
    juce::TemporaryFile temporary;
};

struct OpenedAtomicFile
{
    std::unique_ptr<AtomicFile> file;
    // Writes into the temporary file and records any failed write or flush in `writeFailed`,
    // which stays readable after the stream is handed to (and deleted by) an audio writer.
    std::unique_ptr<juce::OutputStream> stream;
    std::shared_ptr<bool> writeFailed;
    std::string error; // set when `stream` is null
};

OpenedAtomicFile openAtomicFile (const juce::File& target);

// Why a file cannot be created at `target`, checked before any work is done: a missing folder,
// a folder in the file's place. Empty when nothing speaks against it.
std::string problemWritingTo (const juce::File& target);
} // namespace crvd::render
