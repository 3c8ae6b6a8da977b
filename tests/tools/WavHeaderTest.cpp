#include "RenderFixtures.h"
#include "support/CaseTable.h"

#include <cstdint>
#include <cstring>
#include <map>

namespace rendertest
{
namespace
{
std::uint32_t read16 (const juce::MemoryBlock& b, std::size_t at)
{
    const auto* p = static_cast<const std::uint8_t*> (b.getData()) + at;
    return static_cast<std::uint32_t> (p[0] | (p[1] << 8));
}

std::uint32_t read32 (const juce::MemoryBlock& b, std::size_t at)
{
    return read16 (b, at) | (read16 (b, at + 2) << 16);
}

std::string tagAt (const juce::MemoryBlock& b, std::size_t at)
{
    return std::string (static_cast<const char*> (b.getData()) + at, 4);
}

// The offset of the first byte that differs, or -1 when the two are the same.
long firstDifference (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    const auto common = std::min (a.getSize(), b.getSize());
    for (std::size_t i = 0; i < common; ++i)
        if (a[i] != b[i])
            return static_cast<long> (i);
    return a.getSize() == b.getSize() ? -1 : static_cast<long> (common);
}

struct Chunk
{
    std::size_t body; // offset of the chunk's first byte after its id and size
    std::uint32_t size;
};

// The file's chunks, walked as a strict reader walks them: a RIFF WAVE form whose size is the
// file's, each chunk padded to an even length and the last one ending where the file does.
testing::AssertionResult readChunks (const juce::MemoryBlock& file, std::vector<std::pair<std::string, Chunk>>& chunks)
{
    if (file.getSize() < 12 || tagAt (file, 0) != "RIFF" || tagAt (file, 8) != "WAVE")
        return testing::AssertionFailure() << "not a RIFF WAVE file";
    if (read32 (file, 4) != file.getSize() - 8)
        return testing::AssertionFailure()
               << "RIFF size " << read32 (file, 4) << " for a file of " << file.getSize() << " bytes";

    std::size_t at = 12;
    while (at < file.getSize())
    {
        if (at + 8 > file.getSize())
            return testing::AssertionFailure() << "a chunk header is cut off at " << at;
        const auto id = tagAt (file, at);
        const Chunk chunk { at + 8, read32 (file, at + 4) };
        if (chunk.body + chunk.size > file.getSize())
            return testing::AssertionFailure() << "'" << id << "' at " << at << " runs past the end of the file";
        chunks.emplace_back (id, chunk);
        at = chunk.body + chunk.size + (chunk.size & 1);
    }
    if (at != file.getSize())
        return testing::AssertionFailure() << "the last chunk's padding runs past the end of the file";
    return testing::AssertionSuccess();
}

// KSDATAFORMAT_SUBTYPE_IEEE_FLOAT after its first two bytes (the format tag, 3).
constexpr std::uint8_t kIeeeFloatGuidTail[] = { 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };

struct Output
{
    const char* name;
    int bitDepth;
    int numChannels;
    int numFrames;
};

void PrintTo (const Output& c, std::ostream* os) { *os << c.name; }

class WavOutputs : public RenderTest, public testing::WithParamInterface<Output>
{
protected:
    juce::MemoryBlock render()
    {
        const auto& c = GetParam();
        const auto input = writeFixture ("in.wav", c.numChannels, c.numFrames, 44100.0);
        const auto run = runRender (
            { "--bit-depth", std::to_string (c.bitDepth), path (input), path (file ("out.wav")) });
        EXPECT_EQ (run.exitCode, 0) << run.err;
        juce::MemoryBlock bytes;
        EXPECT_TRUE (file ("out.wav").loadFileAsData (bytes));
        return bytes;
    }
};

// A float file's format chunk carries cbSize, either as the 18-byte WAVEFORMATEX of
// WAVE_FORMAT_IEEE_FLOAT or as WAVE_FORMAT_EXTENSIBLE, and a 'fact' chunk before the samples
// holds the number of frames, as the WAVE rules require of every format other than PCM.
class FloatWavOutputs : public WavOutputs
{
};

TEST_P (FloatWavOutputs, HaveTheCompleteFormatChunkAndAFactChunk)
{
    const auto& c = GetParam();

    const auto bytes = render();
    std::vector<std::pair<std::string, Chunk>> list;
    ASSERT_TRUE (readChunks (bytes, list));
    std::map<std::string, Chunk> chunks;
    std::vector<std::string> order;
    for (const auto& [id, chunk] : list)
    {
        EXPECT_TRUE (chunks.emplace (id, chunk).second) << "two '" << id << "' chunks";
        order.push_back (id);
    }
    ASSERT_EQ (chunks.count ("fmt "), 1u);
    ASSERT_EQ (chunks.count ("fact"), 1u) << "no 'fact' chunk";
    ASSERT_EQ (chunks.count ("data"), 1u);
    const auto position = [&order] (const std::string& id)
    {
        return std::find (order.begin(), order.end(), id) - order.begin();
    };
    EXPECT_LT (position ("fmt "), position ("fact"));
    EXPECT_LT (position ("fact"), position ("data"));

    const auto fmt = chunks["fmt "];
    const auto tag = read16 (bytes, fmt.body);
    ASSERT_TRUE (fmt.size == 18 || fmt.size == 40) << "format chunk of " << fmt.size << " bytes";
    if (fmt.size == 18)
    {
        EXPECT_EQ (tag, 3u) << "WAVE_FORMAT_IEEE_FLOAT";
        EXPECT_EQ (read16 (bytes, fmt.body + 16), 0u) << "cbSize";
    }
    else
    {
        EXPECT_EQ (tag, 0xfffeu) << "WAVE_FORMAT_EXTENSIBLE";
        EXPECT_EQ (read16 (bytes, fmt.body + 16), 22u) << "cbSize";
        EXPECT_EQ (read16 (bytes, fmt.body + 18), 32u) << "valid bits";
        EXPECT_EQ (read16 (bytes, fmt.body + 24), 3u) << "sub-format";
        EXPECT_EQ (std::memcmp (static_cast<const char*> (bytes.getData()) + fmt.body + 26, kIeeeFloatGuidTail,
                                sizeof (kIeeeFloatGuidTail)),
                   0);
    }

    const auto blockAlign = static_cast<std::uint32_t> (c.numChannels * 4);
    EXPECT_EQ (read16 (bytes, fmt.body + 2), static_cast<std::uint32_t> (c.numChannels));
    EXPECT_EQ (read32 (bytes, fmt.body + 4), 44100u);
    EXPECT_EQ (read32 (bytes, fmt.body + 8), 44100u * blockAlign) << "bytes per second";
    EXPECT_EQ (read16 (bytes, fmt.body + 12), blockAlign);
    EXPECT_EQ (read16 (bytes, fmt.body + 14), 32u);

    const auto fact = chunks["fact"];
    ASSERT_GE (fact.size, 4u);
    EXPECT_EQ (read32 (bytes, fact.body), static_cast<std::uint32_t> (c.numFrames)) << "frames in 'fact'";
    EXPECT_EQ (chunks["data"].size, static_cast<std::uint32_t> (c.numFrames) * blockAlign);
}

// 16- and 24-bit files stay PCM with the header JUCE's writer gives them. (Their samples are
// checked in BitDepthTest; read as floats and written again they need not give the same
// integers at full scale, so only the bytes before them are compared.)
class IntegerWavOutputs : public WavOutputs
{
};

TEST_P (IntegerWavOutputs, HaveTheHeaderJucesWriterGivesThem)
{
    const auto& c = GetParam();
    const auto bytes = render();
    std::vector<std::pair<std::string, Chunk>> list;
    ASSERT_TRUE (readChunks (bytes, list));
    ASSERT_FALSE (list.empty());
    ASSERT_EQ (list.back().first, "data");
    const auto samplesStart = list.back().second.body;

    // The same format and length written by JUCE's writer, through no code of the renderer.
    juce::MemoryBlock expected;
    {
        juce::AudioBuffer<float> silence (c.numChannels, c.numFrames);
        silence.clear();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::MemoryOutputStream (expected, false), 44100.0,
                                 static_cast<unsigned> (c.numChannels), c.bitDepth, {}, 0));
        ASSERT_NE (writer, nullptr);
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (silence, 0, c.numFrames));
    }
    ASSERT_EQ (bytes.getSize(), expected.getSize());
    EXPECT_EQ (firstDifference (juce::MemoryBlock (bytes.getData(), samplesStart),
                                juce::MemoryBlock (expected.getData(), samplesStart)),
               -1);
    for (const auto& [id, chunk] : list)
        EXPECT_NE (id, "fact") << "a PCM file needs no 'fact' chunk";
    EXPECT_EQ (read16 (bytes, list[list.size() - 2].second.body), 1u) << "WAVE_FORMAT_PCM";
}

const auto outputName = testsupport::CaseName();

INSTANTIATE_TEST_SUITE_P (Formats, FloatWavOutputs,
                          testing::Values (Output { "Stereo", 32, 2, 6000 }, Output { "MonoOddLength", 32, 1, 1001 },
                                           Output { "Empty", 32, 2, 0 }),
                          outputName);

INSTANTIATE_TEST_SUITE_P (Formats, IntegerWavOutputs,
                          testing::Values (Output { "Pcm16Stereo", 16, 2, 6000 },
                                           Output { "Pcm24MonoOddLength", 24, 1, 1001 },
                                           Output { "Pcm24Stereo", 24, 2, 6000 }),
                          outputName);
} // namespace
} // namespace rendertest
