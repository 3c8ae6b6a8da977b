#pragma once

#include "RenderProcess.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rendertest
{
using Channels = std::vector<std::vector<float>>;

struct Audio
{
    double sampleRate = 48000.0;
    Channels channels;
    int bitsPerSample = 32;
    bool isFloat = true;

    int numFrames() const { return channels.empty() ? 0 : static_cast<int> (channels[0].size()); }
};

enum class FileFormat
{
    wav,
    aiff,
    flac,
    ogg
};

// Noise-like material with bursts after silences long enough to trigger the envelope at any
// common rate, from an integer generator so that it is the same on every machine.
Channels makeBurstSignal (int numChannels, int numFrames, std::uint32_t seed = 1);

// Writes `channels` as an audio file; the integer formats round and clip, as any writer does.
void writeAudioFile (const juce::File& file, FileFormat format, double sampleRate, int bitsPerSample,
                     const Channels& channels);

// Reads a whole file through JUCE's readers: for a plain file, the samples corvid-render reads (its
// WAV and AIFF reader uses the same converters, HostileInputTest and LayoutReaderTest show it).
Audio readAudioFile (const juce::File& file);

struct Setting
{
    std::string id;
    float value;
};

std::vector<std::string> setArguments (const std::vector<Setting>& settings);

// The processor run directly: the first processor of a process (so it has the same noise table
// as the one in corvid-render), an optional state block, then the settings through the
// parameters, then prepare for the file's rate, then consecutive blocks.
Channels processInProcess (const Audio& input, const std::vector<Setting>& settings, int blockSize = 512,
                           const juce::MemoryBlock* state = nullptr);

// Gives each test a folder of its own, removed afterwards.
class RenderTest : public testing::Test
{
public:
    // A character device to write to: the system's own (/dev/null, /dev/full) when this process
    // could not replace it anyway, otherwise, as root, a node for the same device made in the
    // test's folder (or, where root makes no nodes, the device bound over a file there), so that a
    // fault replacing its output damages only that node.
    juce::File characterDevice (const std::string& name);

    // A small file system mounted at `name` in the test's folder that holds `files` (name, content)
    // and has no room left for anything else; only root mounts one, so elsewhere nothing is
    // mounted and this gives nullopt.
    std::optional<juce::File> fullFileSystem (const std::string& name,
                                              const std::vector<std::pair<std::string, std::string>>& files);

    // How to run a program so that file permissions bind it: as the test's own user when that is
    // not root; for a test run as root, as nobody, with the test's folder given to them. Not
    // possible where root's user namespace maps no other user (the arm64 suite under qemu).
    struct Unprivileged
    {
        bool possible = false;
        std::optional<std::pair<unsigned, unsigned>> user; // for RenderProcess::Options::user
    };
    Unprivileged unprivilegedUser();

protected:
    void SetUp() override;
    void TearDown() override;

    juce::File file (const std::string& name) const { return folder.getChildFile (name); }
    static std::string path (const juce::File& f) { return f.getFullPathName().toStdString(); }

    // A stereo 48 kHz float WAV of burst material.
    juce::File writeFixture (const std::string& name, int numChannels = 2, int numFrames = 20000,
                             double sampleRate = 48000.0);

    // Names in the folder other than those given, such as a temporary file left behind.
    std::vector<std::string> strayFiles (const std::vector<std::string>& expected) const;

    juce::File folder;

private:
    std::vector<juce::File> mounts;
};

// The file's type and device number as lstat() reports them (0 when it does not exist), to
// show that an output was written into, not replaced.
struct FileIdentity
{
    unsigned type = 0; // S_IFREG, S_IFCHR, S_IFIFO, S_IFLNK...
    unsigned long long device = 0;
    bool operator== (const FileIdentity& other) const { return type == other.type && device == other.device; }
};
FileIdentity identityOf (const juce::File& f);

// Bit for bit (so -0 is not 0): reports the first differing sample, if any.
testing::AssertionResult sameSamples (const Channels& actual, const Channels& expected);

// Largest absolute difference over all samples; lengths must match.
float maxDifference (const Channels& a, const Channels& b);
} // namespace rendertest
