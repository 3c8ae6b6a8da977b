#include "Renderer.h"

#include "AtomicFile.h"
#include "ExitCodes.h"
#include "Interruption.h"
#include "ParameterCatalogue.h"
#include "Progress.h"
#include "StateFile.h"

#include "source/processor/CorvidAudioProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <unistd.h>

namespace crvd::render
{
namespace
{
constexpr int kFramesPerChunk = 65536;

std::string named (const juce::File& file) { return "'" + file.getFullPathName().toStdString() + "'"; }

RenderFailure fileFailure (std::string message) { return { kExitFailure, std::move (message) }; }

struct InputOpened
{
    std::unique_ptr<juce::AudioFormatReader> reader;
    std::string error;
};

InputOpened openInput (juce::AudioFormatManager& formats, const juce::File& file)
{
    auto refused = [] (std::string reason) { return InputOpened { nullptr, std::move (reason) }; };

    if (file.isDirectory())
        return refused (named (file) + " is a folder, not an audio file");
    if (! file.existsAsFile())
        return refused ("cannot read " + named (file) + ": no such file");
    auto stream = file.createInputStream();
    if (stream == nullptr)
        return refused ("cannot read " + named (file) + ": permission denied or unreadable");

    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (std::move (stream)));
    if (reader == nullptr)
        return refused (named (file) + " is not a supported audio file (WAV, AIFF, FLAC or Ogg Vorbis)");
    if (reader->numChannels < 1 || reader->numChannels > 2)
        return refused (named (file) + " has " + std::to_string (reader->numChannels)
                        + " channels; only mono and stereo files can be processed");
    if (! (reader->sampleRate > 0.0) || reader->lengthInSamples < 0)
        return refused (named (file) + " has no usable sample rate or length");
    return { std::move (reader), {} };
}

struct OutputOpened
{
    std::unique_ptr<AtomicFile> file;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    std::shared_ptr<bool> writeFailed;
    std::string error;
};

OutputOpened openOutput (const juce::File& target, double sampleRate, int numChannels, int bitDepth)
{
    OutputOpened out;
    auto opened = openAtomicFile (target);
    if (opened.stream == nullptr)
    {
        out.error = opened.error;
        return out;
    }

    juce::WavAudioFormat wav;
    out.writer.reset (wav.createWriterFor (opened.stream.get(), sampleRate, static_cast<unsigned int> (numChannels),
                                           bitDepth, {}, 0));
    if (out.writer == nullptr)
    {
        out.error = "cannot write " + named (target) + " as a " + std::to_string (bitDepth) + "-bit WAV file at "
                    + formatNumber (static_cast<float> (sampleRate)) + " Hz";
        return out;
    }
    opened.stream.release(); // now owned by the writer
    out.file = std::move (opened.file);
    out.writeFailed = std::move (opened.writeFailed);
    return out;
}

void prepareForFile (juce::AudioProcessor& processor, double sampleRate, int numChannels, int blockSize)
{
    const auto channels = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channels);
    layout.outputBuses.add (channels);
    processor.setBusesLayout (layout);
    processor.setNonRealtime (true);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}
} // namespace

juce::File fileFromArgument (const std::string& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (path));
}

std::optional<RenderFailure> render (const RenderJob& job)
{
    auto processor = std::make_unique<CorvidAudioProcessor>();

    const auto checked = checkSettings (describeParameters (*processor), job.settings);
    if (! checked.error.empty())
        return RenderFailure { kExitUsage, checked.error };

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    auto input = openInput (formats, job.input);
    if (input.reader == nullptr)
        return fileFailure (input.error);
    auto& reader = *input.reader;
    const auto numChannels = static_cast<int> (reader.numChannels);
    const auto totalFrames = reader.lengthInSamples;

    StateRead state;
    if (job.stateIn)
    {
        state = readStateFile (*job.stateIn, processor->parameters.state.getType().toString());
        if (! state.error.empty())
            return fileFailure (state.error);
    }
    if (job.stateOut)
        if (auto problem = problemWritingTo (*job.stateOut); ! problem.empty())
            return fileFailure ("--state-out: " + problem);

    auto output = openOutput (job.output, reader.sampleRate, numChannels, job.bitDepth);
    if (output.writer == nullptr)
        return fileFailure (output.error);

    if (job.stateIn)
        processor->setStateInformation (state.data.getData(), static_cast<int> (state.data.getSize()));
    applySettings (checked.settings);
    prepareForFile (*processor, reader.sampleRate, numChannels, job.blockSize);

    Progress progress (chooseProgressStyle (job.quiet, isatty (STDERR_FILENO) != 0, totalFrames, reader.sampleRate),
                       totalFrames);
    // File I/O goes in chunks of whole blocks, so that small blocks do not mean small reads
    // and writes; the processor still sees consecutive blocks of exactly the chosen length.
    const int chunkFrames = std::max (1, kFramesPerChunk / job.blockSize) * job.blockSize;
    juce::AudioBuffer<float> chunk (numChannels, chunkFrames);
    juce::MidiBuffer midi;
    for (juce::int64 position = 0; position < totalFrames;)
    {
        if (const int signal = interruptingSignal(); signal != 0)
        {
            progress.finish();
            return RenderFailure { kExitSignalBase + signal, "interrupted; " + named (job.output) + " was not written" };
        }

        const auto length = static_cast<int> (std::min<juce::int64> (chunkFrames, totalFrames - position));
        chunk.setSize (numChannels, length, false, false, true);
        if (! reader.read (&chunk, 0, length, position, true, true))
        {
            progress.finish();
            return fileFailure ("reading " + named (job.input) + " failed");
        }
        for (int offset = 0; offset < length; offset += job.blockSize)
        {
            const int blockLength = std::min (job.blockSize, length - offset);
            juce::AudioBuffer<float> block (chunk.getArrayOfWritePointers(), numChannels, offset, blockLength);
            processor->processBlock (block, midi);
            progress.update (position + offset + blockLength);
        }
        if (! output.writer->writeFromAudioSampleBuffer (chunk, 0, length))
        {
            progress.finish();
            return fileFailure ("writing " + named (job.output) + " failed (is the disk full?)");
        }
        position += length;
    }
    progress.finish();
    processor->releaseResources();

    output.writer.reset(); // completes the header and flushes the file
    if (*output.writeFailed)
        return fileFailure ("writing " + named (job.output) + " failed (is the disk full?)");
    if (! output.file->commit())
        return fileFailure ("cannot replace " + named (job.output));

    if (job.stateOut)
    {
        juce::MemoryBlock saved;
        processor->getStateInformation (saved);
        if (auto error = writeStateFile (*job.stateOut, saved); ! error.empty())
            return fileFailure (error);
    }
    return std::nullopt;
}
} // namespace crvd::render
