/*
 * Carries out one render, from the names in a job to finished files. Everything that can be
 * refused cheaply is checked first: settings, preset, input, state and output targets. Both
 * outputs are then opened, the processor is set up, and the audio passes through it chunk by chunk
 * into the WAV writer. The outputs are committed only at the end, so each earlier return leaves
 * them uncommitted. Failures come back as an exit code with a message, and the write status shared
 * with the output stream reports errors that the writer cannot return.
 */
#include "Renderer.h"

#include "ExitCodes.h"
#include "InputFile.h"
#include "ParameterCatalogue.h"
#include "PresetChoice.h"
#include "Progress.h"
#include "SequentialWav.h"
#include "StateFile.h"
#include "WavWriter.h"

#include "source/presets/PresetState.h"
#include "source/processor/CorvidAudioProcessor.h"
#include "tools/common/Interruption.h"
#include "tools/common/OutputFile.h"
#include "tools/offline-host/OfflineHost.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <unistd.h>

namespace crvd::render
{
namespace
{
using tools::interruptingSignal;
using tools::OpenedOutput;
using tools::OutputTarget;
using tools::quoted;

// An upper aim that render rounds down to whole blocks: blocks of 1000 give 65 * 1000 = 65000
// frames. A block longer than this is a chunk by itself. The block size is a divisor there, so it
// must be above zero.
constexpr int kFramesPerChunk = 65536;

RenderFailure fileFailure (std::string message) { return { kExitFailure, std::move (message) }; }

// The writer owns the stream once it is made; file stays beside it for its status and for the
// commit. A null writer means that error says why.
struct OutputOpened
{
    OpenedOutput file;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    std::string error;
};

OutputOpened openAudioOutput (const OutputTarget& target, const std::string& given, double sampleRate, int numChannels,
                              int bitDepth, juce::int64 frames)
{
    OutputOpened out;
    out.file = tools::openOutput (target, given);
    if (out.file.stream == nullptr)
    {
        out.error = out.file.error;
        return out;
    }

    std::unique_ptr<juce::OutputStream> stream = std::move (out.file.stream);
    // A replaced file lets the writer seek back and complete its header. A device or FIFO cannot,
    // so its header is worked out beforehand from the frame count, which must therefore be the
    // count that is really rendered.
    if (out.file.writesThrough())
        stream = std::make_unique<HeaderFirstStream> (
            std::move (stream), finalWavHeader (sampleRate, numChannels, bitDepth, frames), out.file.status);

    out.writer = createWavWriter (std::move (stream), sampleRate, numChannels, bitDepth);
    if (out.writer == nullptr)
        out.error = "cannot write " + quoted (given) + " as a " + std::to_string (bitDepth) + "-bit WAV file at "
                    + formatNumber (static_cast<float> (sampleRate)) + " Hz";
    return out;
}

RenderFailure sameFileAsState (const std::string& stateName, const char* which, const std::string& otherName)
{
    return { kExitUsage, "--state-out " + stateName + " is the same file as " + which + " " + otherName
                             + "; write the state to another file" };
}
} // namespace

std::optional<RenderFailure> render (const RenderJob& job)
{
    // Declared first so that it outlives the checked settings, which point into its parameters.
    auto processor = std::make_unique<CorvidAudioProcessor>();

    const auto checked = checkSettings (describeParameters (*processor), job.settings);
    if (! checked.error.empty())
        return RenderFailure { kExitUsage, checked.error };
    const presets::FactoryPreset* preset = nullptr;
    if (job.preset)
    {
        preset = presets::findFactoryPreset (*job.preset);
        if (preset == nullptr)
            return RenderFailure { kExitUsage, unknownPresetMessage (*job.preset) };
    }

    auto inputFile = openForReading (job.input);
    if (inputFile.bytes == nullptr)
        return fileFailure (describeInputProblem (inputFile, job.input));
    // Replacing the input would destroy it before the render has read it.
    if (inputFile.bytes->isNamedBy (job.outputName.c_str()))
        return RenderFailure { kExitUsage, "OUTPUT " + job.outputName + " is the same file as INPUT " + job.input
                                               + "; write the render to another file" };
    // OUTPUT and --state-out are compared with each other further down, once both targets are
    // known.
    if (job.stateOut && inputFile.bytes->isNamedBy (job.stateOut->c_str()))
        return sameFileAsState (*job.stateOut, "INPUT", job.input);

    auto input = openInput (std::move (inputFile.bytes), job.input);
    if (input.reader == nullptr)
        return fileFailure (input.error);
    auto& reader = *input.reader;
    const auto numChannels = static_cast<int> (reader.numChannels);
    const auto totalFrames = reader.lengthInSamples;

    StateRead state;
    if (job.stateIn)
    {
        // Read now so that a bad state file fails before any output is opened; it reaches the
        // processor only after the outputs are open.
        state = readStateFile (*job.stateIn, processor->parameters.state.getType().toString());
        if (! state.error.empty())
            return fileFailure (state.error);
    }

    const auto outputTarget = tools::findOutputTarget (job.outputName);
    if (! outputTarget.error.empty())
        return fileFailure (outputTarget.error);
    // Stays empty without --state-out, and its presence decides every later step for the state
    // file.
    std::optional<OutputTarget> stateTarget;
    if (job.stateOut)
    {
        stateTarget = tools::findOutputTarget (*job.stateOut);
        if (! stateTarget->error.empty())
            return fileFailure ("--state-out: " + stateTarget->error);
        // One replaced file cannot hold both; a device or FIFO simply takes one after the other.
        if (outputTarget.kind == OutputTarget::Kind::replaceFile
            && tools::isSameDestination (outputTarget, *stateTarget))
            return sameFileAsState (*job.stateOut, "OUTPUT", job.outputName);
    }

    auto output = openAudioOutput (outputTarget, job.outputName, reader.sampleRate, numChannels, job.bitDepth,
                                   totalFrames);
    if (output.writer == nullptr)
        return fileFailure (output.error);
    // Opened now, so that a state file that cannot be written costs no render.
    OpenedOutput stateOutput;
    if (stateTarget)
    {
        stateOutput = tools::openOutput (*stateTarget, *job.stateOut);
        if (stateOutput.stream == nullptr)
            return fileFailure ("--state-out: " + stateOutput.error);
    }

    // A preset takes the place of any data read from --state-in.
    if (preset != nullptr)
        state.data = presets::presetState (*preset);
    if (job.stateIn || preset != nullptr)
        processor->setStateInformation (state.data.getData(), static_cast<int> (state.data.getSize()));
    // Comes after the state, so that a value given with --set wins over the restored one.
    applySettings (checked.settings);
    offline::prepare (*processor, reader.sampleRate, job.blockSize, numChannels, offline::Rendering::offline);

    Progress progress (chooseProgressStyle (job.quiet, isatty (STDERR_FILENO) != 0, totalFrames, reader.sampleRate),
                       totalFrames);
    // File I/O goes in chunks of whole blocks, so that small blocks do not mean small reads
    // and writes; the processor still sees consecutive blocks of exactly the chosen length.
    const int chunkFrames = std::max (1, kFramesPerChunk / job.blockSize) * job.blockSize;
    juce::AudioBuffer<float> chunk (numChannels, chunkFrames);
    // The progress line is ended first so that the message starts on a line of its own. The exit
    // code tells which signal came: SIGINT, number 2, gives the base plus 2.
    const auto interrupted = [&] (int signal)
    {
        progress.finish();
        return RenderFailure { kExitSignalBase + signal, tools::interruptedMessage (signal, job.outputName) };
    };
    // With no frames the loop is skipped, and the header is still completed and the files
    // committed.
    for (juce::int64 position = 0; position < totalFrames;)
    {
        // Asked once per chunk, so a signal takes effect after the current chunk at the latest.
        if (const int signal = interruptingSignal(); signal != 0)
            return interrupted (signal);

        const auto length = static_cast<int> (std::min<juce::int64> (chunkFrames, totalFrames - position));
        // Shrinks the buffer for the last chunk, so the processor gets no stale frames, and keeps
        // its memory. 150000 frames in chunks of 65536 are read as 65536, 65536 and 18928.
        chunk.setSize (numChannels, length, false, false, true);
        if (! reader.read (&chunk, 0, length, position, true, true))
        {
            progress.finish();
            return fileFailure ("reading " + quoted (job.input) + " failed");
        }
        // framesDone counts within this chunk, so the frames of the earlier chunks are added.
        offline::processInBlocks (*processor, chunk, job.blockSize,
                                  [&] (int framesDone) { progress.update (position + framesDone); });
        if (! output.writer->writeFromAudioSampleBuffer (chunk, 0, length) || output.file.status->failed)
        {
            progress.finish();
            // A signal may be what made the write fail, so it is reported in preference to the
            // write error.
            if (const int signal = interruptingSignal(); signal != 0)
                return interrupted (signal);
            return fileFailure (tools::writeFailure (job.outputName, *output.file.status));
        }
        position += length;
    }
    progress.finish();
    processor->releaseResources();

    output.writer.reset(); // completes the header and flushes the file
    // The writer's destructor returns nothing, so a failure in its last writes shows only in the
    // shared status.
    if (output.file.status->failed)
        return fileFailure (tools::writeFailure (job.outputName, *output.file.status));

    // Both files are complete before either replaces anything.
    if (stateTarget)
    {
        // Taken after the render, so it is the state the processor ended with.
        juce::MemoryBlock saved;
        processor->getStateInformation (saved);
        if (auto error = writeStateFile (stateOutput, *job.stateOut, saved); ! error.empty())
            return fileFailure (error);
        // Committed before the audio: if this fails, the render returns with OUTPUT still
        // uncommitted.
        if (auto error = stateOutput.commit(); ! error.empty())
            return fileFailure ("--state-out: cannot replace " + quoted (*job.stateOut) + ": " + error);
    }
    if (auto error = output.file.commit(); ! error.empty())
        return fileFailure ("cannot replace " + quoted (job.outputName) + ": " + error);
    // No failure to report: an empty result is how success is told.
    return std::nullopt;
}
} // namespace crvd::render
