#pragma once

#include "source/processor/CorvidAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <vector>

// The shipped processor driven outside a plug-in host, the way a host drives it: parameters
// through their parameter objects, the buses, prepare, then consecutive blocks. The tools, the
// tests and the benchmarks all set it up here, so they run the processor the same way.
namespace crvd::offline
{
// Sets a parameter in its own units (Hz, dB, 0/1), as a host automating it does. False when the
// processor has no parameter of that ID.
bool setParameter (CorvidAudioProcessor& processor, juce::StringRef id, float value);

enum class Rendering
{
    realtime,
    offline // as a host bouncing a track says before it prepares
};

// What a host does before the first block: mono or stereo buses in and out, the rate and the
// largest block, then prepareToPlay.
void prepare (juce::AudioProcessor& processor, double sampleRate, int maximumBlockSize, int numChannels,
              Rendering rendering = Rendering::realtime);

// Processes `audio` in place as consecutive blocks of blockSize frames, the last one shorter when
// the length asks for it; afterBlock (framesDone) runs after each block. Allocates nothing.
template <typename AfterBlock>
void processInBlocks (juce::AudioProcessor& processor, juce::AudioBuffer<float>& audio, int blockSize,
                      AfterBlock&& afterBlock)
{
    juce::MidiBuffer midi;
    const int length = audio.getNumSamples();
    for (int offset = 0; offset < length; offset += blockSize)
    {
        const int blockLength = std::min (blockSize, length - offset);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), offset, blockLength);
        processor.processBlock (block, midi);
        afterBlock (offset + blockLength);
    }
}

inline void processInBlocks (juce::AudioProcessor& processor, juce::AudioBuffer<float>& audio, int blockSize)
{
    processInBlocks (processor, audio, blockSize, [] (int) {});
}

// Per-channel signals of equal length through the processor in blocks of blockSize frames;
// returns the output.
std::vector<std::vector<float>> processChannels (juce::AudioProcessor& processor,
                                                 const std::vector<std::vector<float>>& input, int blockSize);
} // namespace crvd::offline
