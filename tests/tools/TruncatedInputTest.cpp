#include "RenderFixtures.h"
#include "support/CaseTable.h"

#include <cstring>

namespace rendertest
{
namespace
{
constexpr int kDeclaredFrames = 2000;
constexpr int kHeldFrames = 500;

juce::MemoryBlock contentsOf (const juce::File& f)
{
    juce::MemoryBlock data;
    EXPECT_TRUE (f.loadFileAsData (data)) << f.getFullPathName();
    return data;
}

// Where a RIFF or IFF chunk's contents start, found by walking the chunks after the 12-byte
// file header; `bigEndian` for AIFF.
std::size_t chunkContents (const juce::MemoryBlock& file, const char* id, bool bigEndian)
{
    const auto* bytes = static_cast<const char*> (file.getData());
    for (std::size_t at = 12; at + 8 <= file.getSize();)
    {
        const auto size = bigEndian ? juce::ByteOrder::bigEndianInt (bytes + at + 4)
                                    : juce::ByteOrder::littleEndianInt (bytes + at + 4);
        if (std::memcmp (bytes + at, id, 4) == 0)
            return at + 8;
        at += 8 + size + (size & 1);
    }
    ADD_FAILURE() << "no " << id << " chunk";
    return file.getSize();
}

void writeBytes (const juce::File& f, const juce::MemoryBlock& data, std::size_t length)
{
    ASSERT_TRUE (f.replaceWithData (data.getData(), std::min (length, data.getSize())));
}

// 16-bit stereo: four bytes a frame.
void writeCutWav (const juce::File& f)
{
    writeAudioFile (f, FileFormat::wav, 48000.0, 16, makeBurstSignal (2, kDeclaredFrames));
    const auto data = contentsOf (f);
    // Part of one more frame as well: only whole frames count.
    writeBytes (f, data, chunkContents (data, "data", false) + kHeldFrames * 4 + 3);
}

void writeCutAiff (const juce::File& f)
{
    writeAudioFile (f, FileFormat::aiff, 44100.0, 16, makeBurstSignal (2, kDeclaredFrames));
    const auto data = contentsOf (f);
    // The sound data chunk starts with its offset and block size, then the samples.
    writeBytes (f, data, chunkContents (data, "SSND", true) + 8 + kHeldFrames * 4 + 1);
}

// A streaming writer's "size unknown": the data chunk claims all that 32 bits can say.
void writeWavOfUnknownSize (const juce::File& f)
{
    writeAudioFile (f, FileFormat::wav, 48000.0, 16, makeBurstSignal (2, kDeclaredFrames));
    auto data = contentsOf (f);
    const auto sizeField = chunkContents (data, "data", false) - 4;
    std::memset (static_cast<char*> (data.getData()) + sizeField, 0xFF, 4);
    writeBytes (f, data, data.getSize());
}

// FLAC's STREAMINFO is the first metadata block; its 36-bit total sample count ends at byte 26.
void forgetFlacLength (juce::MemoryBlock& data)
{
    auto* bytes = static_cast<unsigned char*> (data.getData());
    ASSERT_EQ (std::memcmp (bytes, "fLaC", 4), 0);
    bytes[21] &= 0xF0;
    std::memset (bytes + 22, 0, 4);
}

struct TruncatedCase
{
    const char* name;
    const char* fileName;
    std::function<void (const juce::File&)> write;
    long long declared, held; // held < 0: the frames a FLAC reader that counts them finds
};

void PrintTo (const TruncatedCase& c, std::ostream* os) { *os << c.name; }

class TruncatedInputs : public RenderTest, public testing::WithParamInterface<TruncatedCase>
{
};

// JUCE's readers pad a short file with silence up to its declared length; the render must not.
TEST_P (TruncatedInputs, AreRefusedNamingBothLengthsAndNothingIsWritten)
{
    const auto& c = GetParam();
    const auto input = file (c.fileName);
    c.write (input);
    auto held = c.held;
    if (held < 0)
    {
        // What the file's frames decode to, as JUCE's own reader counts them when the header
        // gives no length.
        auto data = contentsOf (input);
        forgetFlacLength (data);
        const auto counted = file ("counted.flac");
        writeBytes (counted, data, data.getSize());
        held = readAudioFile (counted).numFrames();
        counted.deleteFile();
        ASSERT_GT (held, 0);
        ASSERT_LT (held, c.declared);
    }
    const auto output = file ("out.wav");
    ASSERT_TRUE (output.replaceWithText ("an older render"));

    const auto run = runRender ({ c.fileName, "out.wav" }, { path (folder), false });
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_EQ (run.out, "");
    EXPECT_EQ (run.err, "corvid-render: " + std::string (c.fileName) + " is truncated: header declares "
                            + std::to_string (c.declared) + " frames, the file holds " + std::to_string (held) + "\n");
    EXPECT_EQ (output.loadFileAsString(), "an older render");
    EXPECT_TRUE (strayFiles ({ c.fileName, "out.wav" }).empty());
}

INSTANTIATE_TEST_SUITE_P (
    Cases, TruncatedInputs,
    testing::Values (TruncatedCase { "CutWav", "cut.wav", writeCutWav, kDeclaredFrames, kHeldFrames },
                     TruncatedCase { "CutAiff", "cut.aiff", writeCutAiff, kDeclaredFrames, kHeldFrames },
                     TruncatedCase { "WavOfUnknownSize", "stream.wav", writeWavOfUnknownSize, 0xFFFFFFFFLL / 4,
                                     kDeclaredFrames },
                     TruncatedCase { "CutFlac", "cut.flac",
                                     [] (const juce::File& f)
                                     {
                                         writeAudioFile (f, FileFormat::flac, 48000.0, 16, makeBurstSignal (2, 20000));
                                         const auto data = contentsOf (f);
                                         writeBytes (f, data, data.getSize() * 6 / 10);
                                     },
                                     20000, -1 }),
    testsupport::CaseName());

class UnusualInputs : public RenderTest
{
protected:
    // The render holds `frames` frames and is the processor run on what JUCE reads of the input.
    void expectRendered (const juce::File& input, int frames)
    {
        const auto output = file ("out.wav");
        const auto run = runRender ({ path (input), path (output) });
        ASSERT_EQ (run.exitCode, 0) << run.err;
        const auto rendered = readAudioFile (output);
        EXPECT_EQ (rendered.numFrames(), frames);
        EXPECT_TRUE (sameSamples (rendered.channels, processInProcess (readAudioFile (input), {})));
    }
};

// More bytes than the header declares (a chunk after the samples) is a sound file: the header's
// length is what is rendered.
TEST_F (UnusualInputs, ExtraBytesAfterTheDeclaredSamplesStillRender)
{
    const auto input = file ("in.wav");
    writeAudioFile (input, FileFormat::wav, 48000.0, 16, makeBurstSignal (2, kDeclaredFrames));
    auto data = contentsOf (input);
    const char trailing[] = "LIST\x04\x00\x00\x00"
                            "abcd";
    data.append (trailing, sizeof (trailing) - 1);
    writeBytes (input, data, data.getSize());

    expectRendered (input, kDeclaredFrames);
}

// A FLAC file whose header leaves the length open is measured by decoding it, and is whole.
TEST_F (UnusualInputs, FlacWithoutADeclaredLengthStillRenders)
{
    const auto input = file ("in.flac");
    writeAudioFile (input, FileFormat::flac, 48000.0, 16, makeBurstSignal (2, 9000));
    auto data = contentsOf (input);
    forgetFlacLength (data);
    writeBytes (input, data, data.getSize());

    expectRendered (input, 9000);
}
} // namespace
} // namespace rendertest
