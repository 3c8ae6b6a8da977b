#include "StateFile.h"

#include "AtomicFile.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace crvd::render
{
namespace
{
std::string named (const juce::File& file) { return "'" + file.getFullPathName().toStdString() + "'"; }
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

    const auto xml = juce::AudioProcessor::getXmlFromBinary (read.data.getData(), static_cast<int> (read.data.getSize()));
    if (xml == nullptr || ! xml->hasTagName (expectedRootTag))
        read.error = "--state-in " + named (file) + " is not a saved " + expectedRootTag.toStdString() + " state";
    return read;
}

std::string writeStateFile (const juce::File& file, const juce::MemoryBlock& data)
{
    auto opened = openAtomicFile (file);
    if (opened.stream == nullptr)
        return "--state-out: " + opened.error;

    opened.stream->write (data.getData(), data.getSize());
    opened.stream.reset();
    if (*opened.writeFailed || ! opened.file->commit())
        return "--state-out: cannot write " + named (file);
    return {};
}
} // namespace crvd::render
