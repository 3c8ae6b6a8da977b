/*
 * Compares LayoutReader with JUCE's own readers, sample by sample. Each encoding supplies a whole
 * file as bytes, written by JUCE or assembled from chunks; readSampleLayout finds the samples in
 * it, LayoutReader decodes them, and a JUCE reader decodes the same bytes for comparison. A last
 * test gives the reader fewer bytes than its layout promises and expects the read to fail.
 */
#include "ChunkedFiles.h"

#include "support/CaseTable.h"
#include "tools/corvid-render/input/LayoutReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using namespace crvd::render;

constexpr int kFrames = 10000; // several of the reader's buffers

// The random seed is fixed, so each run encodes the same signal. Every 1000th frame is at full
// scale, with alternating sign (frame 0 is +1, frame 1000 is -1, frame 2000 is +1), which covers
// the converters' limits; the rest is noise from -1 up to 1.
std::string written (juce::AudioFormat& format, int channels, int bits)
{
    juce::MemoryBlock bytes;
    juce::AudioBuffer<float> signal (channels, kFrames);
    juce::Random random (42);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < kFrames; ++i)
            signal.setSample (c, i, i % 1000 == 0 ? (i % 2000 == 0 ? 1.0f : -1.0f) : random.nextFloat() * 2.0f - 1.0f);
    {
        // The writer takes over the stream. The inner block destroys both before `bytes` is used,
        // because the writer completes the header as it closes.
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (
            new juce::MemoryOutputStream (bytes, false), 48000.0, static_cast<unsigned> (channels), bits, {}, 0));
        EXPECT_NE (writer, nullptr);
        if (writer != nullptr)
            writer->writeFromAudioSampleBuffer (signal, 0, kFrames);
    }
    // The size is passed along since encoded audio contains zero bytes.
    return { static_cast<const char*> (bytes.getData()), bytes.getSize() };
}

struct Encoding
{
    const char* name;
    std::function<std::string()> bytes;
    // Returns a new object that the caller must delete; the test puts it straight into a
    // unique_ptr.
    std::function<juce::AudioFormat*()> format; // JUCE's reader of the same bytes
};

void PrintTo (const Encoding& c, std::ostream* os) { *os << c.name; }

using Encodings = testsupport::ForEachCase<testing::Test, Encoding>;

juce::AudioBuffer<float> readWith (juce::AudioFormatReader& reader, int start, int frames)
{
    juce::AudioBuffer<float> buffer (static_cast<int> (reader.numChannels), frames);
    buffer.clear();
    EXPECT_TRUE (reader.read (&buffer, 0, frames, start, true, true));
    return buffer;
}

// Floats are compared exactly, without a tolerance, and the first difference is reported. The
// shapes come first, as the loops index both buffers by the dimensions of `a`.
testing::AssertionResult sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return testing::AssertionFailure() << "different shapes";
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (c, i) != b.getSample (c, i))
                return testing::AssertionFailure() << "channel " << c << " frame " << i << ": " << a.getSample (c, i)
                                                   << ", JUCE's reader " << b.getSample (c, i);
    return testing::AssertionSuccess();
}

// The samples are JUCE's: the same converters from the same bytes, whatever the encoding, from
// the start, from inside the file and past its end.
TEST_P (Encodings, ReadAsJucesOwnReaderReadsThem)
{
    const auto bytes = GetParam().bytes();
    const auto source = std::make_shared<MemoryBytes> (bytes);
    const auto read = readSampleLayout (*source);
    // Must hold before the reader is built, because a layout is there to use only after this
    // outcome.
    ASSERT_EQ (read.outcome, LayoutRead::Outcome::read) << read.refusal;
    ASSERT_EQ (read.layout.heldFrames, static_cast<std::uint64_t> (kFrames));
    LayoutReader ours (source, read.layout);

    std::unique_ptr<juce::AudioFormat> format (GetParam().format());
    // The stream reads `bytes` in place, without a copy, so the string has to outlive this reader.
    // The reader owns the stream, and `true` has it deleted if opening fails.
    std::unique_ptr<juce::AudioFormatReader> juces (
        format->createReaderFor (new juce::MemoryInputStream (bytes.data(), bytes.size(), false), true));
    ASSERT_NE (juces, nullptr);
    EXPECT_EQ (ours.numChannels, juces->numChannels);
    EXPECT_EQ (ours.sampleRate, juces->sampleRate);
    EXPECT_EQ (ours.lengthInSamples, juces->lengthInSamples);
    EXPECT_EQ (ours.usesFloatingPointData, juces->usesFloatingPointData);

    // The last range starts 100 frames before the end and asks for 300, so both readers must treat
    // the 200 missing frames alike.
    for (const auto& [start, frames] :
         { std::pair (0, kFrames), std::pair (1234, 5000), std::pair (kFrames - 100, 300) })
    {
        SCOPED_TRACE (start);
        EXPECT_TRUE (sameSamples (readWith (ours, start, frames), readWith (*juces, start, frames)));
    }
}

juce::AudioFormat* wavFormat() { return new juce::WavAudioFormat(); }
juce::AudioFormat* aiffFormat() { return new juce::AiffAudioFormat(); }

std::function<std::string()> wav (int channels, int bits)
{
    // Captures by value, since the function runs long after the arguments are gone. The file is
    // encoded when the test calls it, not while the table is built.
    return [=]
    {
        juce::WavAudioFormat f;
        return written (f, channels, bits);
    };
}

std::function<std::string()> aiff (int channels, int bits)
{
    return [=]
    {
        juce::AiffAudioFormat f;
        return written (f, channels, bits);
    };
}

const Encoding kEncodings[] = {
    { "Wav8Mono", wav (1, 8), wavFormat },
    { "Wav16Stereo", wav (2, 16), wavFormat },
    { "Wav24Stereo", wav (2, 24), wavFormat },
    { "Wav32FloatStereo", wav (2, 32), wavFormat },
    { "Wav32FloatMono", wav (1, 32), wavFormat },
    { "Aiff8Stereo", aiff (2, 8), aiffFormat },
    { "Aiff16Mono", aiff (1, 16), aiffFormat },
    { "Aiff24Stereo", aiff (2, 24), aiffFormat },
    { "Aiff32Stereo",
      []
      {
          // Four 16-bit values stand for one frame of two 32-bit samples, 8 bytes, so the 10000
          // frames fill 80000 bytes. Any bit pattern is a valid integer sample.
          return chunked::formFile ({ chunked::commChunk ({ 2, kFrames, 32, 48000.0 }),
                                      chunked::ssndChunk (chunked::pcm16Samples (4, kFrames, true)) });
      },
      aiffFormat },
    { "Wav32IntegerStereo",
      []
      {
          // Assembled by hand with format tag 1, integer PCM, to differ from the 32-bit float
          // files in the entries above.
          return chunked::riffFile ({ chunked::fmtChunk ({ 1, 2, 48000, 32 }),
                                      chunked::riffChunk ("data", chunked::pcm16Samples (4, kFrames, false)) });
      },
      wavFormat },
    { "AifcLittleEndian",
      []
      {
          // "sowt" marks little-endian samples, while the chunk headers around them stay
          // big-endian.
          return chunked::formFile ({ chunked::commChunk ({ 2, kFrames, 16, 48000.0, "sowt" }),
                                      chunked::ssndChunk (chunked::pcm16Samples (2, kFrames, false)) },
                                    "AIFC");
      },
      aiffFormat },
};

INSTANTIATE_TEST_SUITE_P (Cases, Encodings, testing::ValuesIn (kEncodings), testsupport::CaseName());

// A source that ends before the layout's samples do (a file cut short after it was opened).
TEST (LayoutReader, FailsWhenTheBytesEndEarly)
{
    const auto bytes = wav (2, 16)();
    // The layout comes from the whole file, so it still promises all 10000 frames when the reader
    // is handed half of the bytes.
    const auto read = readSampleLayout (MemoryBytes (bytes));
    ASSERT_EQ (read.outcome, LayoutRead::Outcome::read);
    const auto shortened = bytes.substr (0, bytes.size() / 2);
    LayoutReader reader (std::make_shared<MemoryBytes> (shortened), read.layout);
    juce::AudioBuffer<float> buffer (2, kFrames);
    EXPECT_FALSE (reader.read (&buffer, 0, kFrames, 0, true, true));
}
} // namespace
