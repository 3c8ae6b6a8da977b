#include "RenderFixtures.h"

#include "input/ChunkedFiles.h"
#include "support/CaseTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rendertest
{
namespace
{
using namespace chunked;

constexpr int kFrames = 2000;
constexpr const char* kOlderRender = "an older render";

std::string samples (bool bigEndian = false) { return pcm16Samples (2, kFrames, bigEndian); }
std::string dataChunk() { return riffChunk ("data", samples()); }
std::string plainWav (const WavFormat& format = {}) { return riffFile ({ fmtChunk (format), dataChunk() }); }

// 50,000 nested elements: JUCE's XML reader recursed once per element until the stack ran out.
std::string nestedXml()
{
    std::string text;
    for (int i = 0; i < 50000; ++i)
        text += "<a>";
    for (int i = 0; i < 50000; ++i)
        text += "</a>";
    return text;
}

std::string wavWithChunkBeforeTheSamples (std::string chunk)
{
    return riffFile ({ fmtChunk ({}), chunk, dataChunk() });
}

// A chunk whose size field reaches past the end of the file, where the samples' chunk would be.
std::string wavWithChunkPastTheEnd (const char* id, std::uint32_t size)
{
    return wavWithChunkBeforeTheSamples (riffChunk (id, std::string (16, 'x'), { size }));
}

// Samples whose low `unusedBits` are zero: held in a wider container, they read as the same values.
std::string samplesWithUnusedBits (int unusedBits, bool bigEndian)
{
    auto bytes = samples (bigEndian);
    for (std::size_t i = bigEndian ? 1 : 0; i < bytes.size(); i += 2)
        bytes[i] = static_cast<char> (bytes[i] & (0xff << unusedBits));
    return bytes;
}

AiffCommon common (std::int16_t bits = 16, std::string compression = {})
{
    return { 2, kFrames, bits, 44100.0, std::move (compression) };
}

std::string plainAiff (const AiffCommon& c, std::string_view sampleBytes)
{
    return formFile ({ commChunk (c), ssndChunk (sampleBytes) }, c.compression.empty() ? "AIFF" : "AIFC");
}

// One bit per sample, left-justified in its byte, as AIFF stores samples narrower than a byte.
std::string oneBitSamples()
{
    std::string bytes;
    std::uint32_t state = 7;
    for (int i = 0; i < 2 * kFrames; ++i)
    {
        state = state * 1664525u + 1013904223u;
        bytes += static_cast<char> ((state >> 31) != 0 ? 0x80 : 0x00);
    }
    return bytes;
}

std::string ds64Chunk (std::uint64_t dataSize)
{
    return riffChunk ("ds64", littleEndian (dataSize + 36, 8) + littleEndian (dataSize, 8)
                                  + littleEndian (dataSize / 4, 8) + littleEndian (0, 4));
}

struct HostileFile
{
    const char* name;
    const char* fileName;
    std::function<std::string()> bytes;
    std::function<std::string()> sameAudioAs; // a plain file of the audio it holds; null when it is refused
    std::vector<std::string> refusal;         // what the one line of the refusal says
};

void PrintTo (const HostileFile& c, std::ostream* os) { *os << c.name; }

using HostileFiles = testsupport::ForEachCase<RenderTest, HostileFile>;

void writeBytes (const juce::File& f, const std::string& bytes)
{
    ASSERT_TRUE (f.replaceWithData (bytes.data(), bytes.size()));
}

// Files that crashed JUCE's readers, or that gave an empty or wrong render with exit status 0.
TEST_P (HostileFiles, RenderTheAudioTheyHoldOrSayWhyNot)
{
    const auto& c = GetParam();
    writeBytes (file (c.fileName), c.bytes());
    const auto output = file ("out.wav");
    ASSERT_TRUE (output.replaceWithText (kOlderRender));

    const auto run = runRender ({ c.fileName, "out.wav" }, { path (folder), false });
    EXPECT_EQ (run.out, "");
    if (c.sameAudioAs)
    {
        ASSERT_EQ (run.exitCode, 0) << run.err;
        const auto reference = file ("reference" + juce::File (c.fileName).getFileExtension().toStdString());
        writeBytes (reference, c.sameAudioAs());
        const auto expected = readAudioFile (reference);
        ASSERT_GT (expected.numFrames(), 0);
        EXPECT_TRUE (sameSamples (readAudioFile (output).channels, processInProcess (expected, {})));
        return;
    }

    EXPECT_EQ (run.exitCode, 1);
    EXPECT_EQ (std::count (run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ (run.err.rfind ("corvid-render: '" + std::string (c.fileName) + "' ", 0), 0u) << run.err;
    for (const auto& text : c.refusal)
        EXPECT_NE (run.err.find (text), std::string::npos) << run.err;
    EXPECT_EQ (output.loadFileAsString(), kOlderRender);
    EXPECT_TRUE (strayFiles ({ c.fileName, "out.wav" }).empty());
}

const std::string kSampleDataLost = "left in the file, so its sample data ('data' chunk) cannot be found";
const std::string kRates = "; corvid-render takes 8000 Hz to 768000 Hz";
const std::string kDecodable = "corvid-render reads 1- to 32-bit integer and 32-bit floating-point samples";

const HostileFile kWavFiles[] = {
    // Crashes in JUCE's WAV reader, which read every metadata chunk it knew.
    { "FormatFieldsThatDivideIntMinByMinusOne",
      "in.wav",
      [] {
          return plainWav ({ 1, 2, 0xffffffff, 0xffff, 4, 0x80000000 });
      },
      nullptr,
      { "has a sample rate of 4294967295 Hz" + kRates } },
    { "IxmlOf50000NestedElements",
      "in.wav",
      [] { return wavWithChunkBeforeTheSamples (riffChunk ("iXML", nestedXml())); },
      [] { return plainWav(); },
      {} },
    { "AxmlOf50000NestedElements",
      "in.wav",
      [] { return wavWithChunkBeforeTheSamples (riffChunk ("axml", nestedXml())); },
      [] { return plainWav(); },
      {} },
    // These read past JUCE's buffer: AddressSanitizer and valgrind see it.
    { "IxmlEndingInACharacterReference",
      "in.wav",
      [] { return wavWithChunkBeforeTheSamples (riffChunk ("iXML", "<BWFXML><NOTE>&#x1F")); },
      [] { return plainWav(); },
      {} },
    { "IxmlEndingInsideAUtf8Sequence",
      "in.wav",
      [] { return wavWithChunkBeforeTheSamples (riffChunk ("iXML", "<BWFXML><NOTE>\xe2\x82")); },
      [] { return plainWav(); },
      {} },
    { "AxmlEndingInACharacterReference",
      "in.wav",
      [] { return wavWithChunkBeforeTheSamples (riffChunk ("axml", "<ebuCore><x>&#x1F")); },
      [] { return plainWav(); },
      {} },
    { "BextOfNearly4GiB",
      "in.wav",
      [] { return wavWithChunkPastTheEnd ("bext", 0xfffffff0); },
      nullptr,
      { "has a chunk 'bext' at byte 36 that claims 4294967280 bytes, more than the 8024", kSampleDataLost } },
    { "InstOf2GiB",
      "in.wav",
      [] { return wavWithChunkPastTheEnd ("inst", 0x7fffffff); },
      nullptr,
      { "has a chunk 'inst' at byte 36 that claims 2147483647 bytes", kSampleDataLost } },

    // Empty renders with exit status 0.
    { "OddChunkWithoutItsPadByte",
      "in.wav",
      [] {
          return wavWithChunkBeforeTheSamples (riffChunk ("LIST", "INFOabc", { {}, false }));
      },
      [] { return plainWav(); },
      {} },
    { "RiffSizeThatEndsBeforeTheSamples",
      "in.wav",
      [] {
          return riffFile ({ fmtChunk ({}), dataChunk() }, 20);
      },
      [] { return plainWav(); },
      {} },
    { "SamplesBeforeTheFormat",
      "in.wav",
      [] {
          return riffFile ({ dataChunk(), fmtChunk ({}) });
      },
      [] { return plainWav(); },
      {} },
    { "BextPastTheSamples",
      "in.wav",
      [] { return wavWithChunkPastTheEnd ("bext", 9000); },
      nullptr,
      { "has a chunk 'bext' at byte 36 that claims 9000 bytes, more than the 8024", kSampleDataLost } },
    { "CuePastTheSamples",
      "in.wav",
      [] { return wavWithChunkPastTheEnd ("cue ", 9000); },
      nullptr,
      { "has a chunk 'cue ' at byte 36", kSampleDataLost } },
    { "ListPastTheSamples",
      "in.wav",
      [] { return wavWithChunkPastTheEnd ("LIST", 9000); },
      nullptr,
      { "has a chunk 'LIST' at byte 36", kSampleDataLost } },
    { "UnknownChunkPastTheSamples",
      "in.wav",
      [] { return wavWithChunkPastTheEnd ("qlsx", 9000); },
      nullptr,
      { "has a chunk 'qlsx' at byte 36", kSampleDataLost } },
    { "AdpcmSamples",
      "in.wav",
      [] {
          return plainWav ({ 2, 2, 48000, 4, 2048, {} });
      },
      nullptr,
      { "holds samples in format 0x0002, which corvid-render cannot decode" } },
    { "DoublePrecisionSamples",
      "in.wav",
      [] {
          return riffFile ({ fmtChunk ({ 3, 1, 48000, 64 }), riffChunk ("data", std::string (8 * kFrames, '\0')) });
      },
      nullptr,
      { "has 64-bit floating-point samples; corvid-render reads 32-bit floating-point" } },
    // Twelve valid bits in 16-bit containers; JUCE read them three bytes a frame.
    { "TwelveBitSamples",
      "in.wav",
      [] {
          return riffFile ({ fmtChunk ({ 1, 2, 48000, 12 }), riffChunk ("data", samplesWithUnusedBits (4, false)) });
      },
      [] {
          return riffFile ({ fmtChunk ({}), riffChunk ("data", samplesWithUnusedBits (4, false)) });
      },
      {} },

    // The real channel count, not 4294967295.
    { "SixtyFiveThousandChannels",
      "in.wav",
      [] {
          return plainWav ({ 1, 65535, 48000, 16, 4, {} });
      },
      nullptr,
      { "has 65535 channels; only mono and stereo files can be processed" } },
    // The engine's memory grew with the rate: 4.3 GB for these 8 KB at 400 MHz.
    { "RateOf400MHz",
      "in.wav",
      [] {
          return plainWav ({ 1, 2, 400000000 });
      },
      nullptr,
      { "has a sample rate of 400000000 Hz" + kRates } },
    { "RateJustAboveTheHighest",
      "in.wav",
      [] {
          return plainWav ({ 1, 2, 768001 });
      },
      nullptr,
      { "has a sample rate of 768001 Hz" + kRates } },
    { "RateJustBelowTheLowest",
      "in.wav",
      [] {
          return plainWav ({ 1, 2, 7999 });
      },
      nullptr,
      { "has a sample rate of 7999 Hz" + kRates } },
    { "TheHighestRate",
      "in.wav",
      [] {
          return plainWav ({ 1, 2, 768000 });
      },
      [] {
          return plainWav ({ 1, 2, 768000 });
      },
      {} },
    { "TheLowestRate",
      "in.wav",
      [] {
          return plainWav ({ 1, 2, 8000 });
      },
      [] {
          return plainWav ({ 1, 2, 8000 });
      },
      {} },

    // Unusual but sound: read as before.
    { "Rf64",
      "in.wav",
      []
      {
          return riffFile (
              { ds64Chunk (samples().size()), fmtChunk ({}), riffChunk ("data", samples(), { 0xffffffff }) },
              0xffffffff, true);
      },
      [] { return plainWav(); },
      {} },
    { "ExtensibleFormat",
      "in.wav",
      [] {
          return riffFile ({ extensibleFmtChunk ({}), dataChunk() });
      },
      [] { return plainWav(); },
      {} },
};

INSTANTIATE_TEST_SUITE_P (Wav, HostileFiles, testing::ValuesIn (kWavFiles), testsupport::CaseName());

const HostileFile kAiffFiles[] = {
    // Empty renders with exit status 0.
    { "ZeroBitSamples",
      "in.aiff",
      [] { return plainAiff (common (0), samples (true)); },
      nullptr,
      { "has 0-bit samples; " + kDecodable } },
    { "MinusOneBitSamples",
      "in.aiff",
      [] { return plainAiff (common (-1), samples (true)); },
      nullptr,
      { "has -1-bit samples; " + kDecodable } },
    { "OneBitSamples",
      "in.aiff",
      [] { return plainAiff (common (1), oneBitSamples()); },
      [] { return plainAiff (common (8), oneBitSamples()); },
      {} },
    { "TwelveBitSamples",
      "in.aiff",
      [] { return plainAiff (common (12), samplesWithUnusedBits (4, true)); },
      [] { return plainAiff (common (16), samplesWithUnusedBits (4, true)); },
      {} },
    // JUCE read the sound data's length before it knew the frame size (an uninitialised field).
    { "SoundDataBeforeTheFormat",
      "in.aiff",
      [] {
          return formFile ({ ssndChunk (samples (true)), commChunk (common()) });
      },
      [] { return plainAiff (common(), samples (true)); },
      {} },
    // Refused, where JUCE's reader left the sound data's position uninitialised.
    { "WithoutSoundData",
      "in.aiff",
      [] { return formFile ({ commChunk (common()) }); },
      nullptr,
      { "has no sound data ('SSND' chunk)" } },
    { "ChunkPastTheSoundData",
      "in.aiff",
      [] {
          return formFile ({ commChunk (common()), iffChunk ("APPL", "abcd", { 90000 }), ssndChunk (samples (true)) });
      },
      nullptr,
      { "has a chunk 'APPL' at byte 38 that claims 90000 bytes, more than the 8020 left in the file, so its "
        "sound data ('SSND' chunk) cannot be found" } },
    { "RateOf400MHz",
      "in.aiff",
      [] {
          return plainAiff ({ 2, kFrames, 16, 4.0e8 }, samples (true));
      },
      nullptr,
      { "has a sample rate of 400000000 Hz" + kRates } },
    { "UnknownCompression",
      "in.aiff",
      [] { return plainAiff (common (16, "ima4"), samples (true)); },
      nullptr,
      { "is compressed as 'ima4', which corvid-render cannot decode" } },
    // Read as before.
    { "LittleEndianAifc",
      "in.aiff",
      [] { return plainAiff (common (16, "sowt"), samples (false)); },
      [] { return plainAiff (common(), samples (true)); },
      {} },
};

INSTANTIATE_TEST_SUITE_P (Aiff, HostileFiles, testing::ValuesIn (kAiffFiles), testsupport::CaseName());

// A FLAC file as JUCE's writer writes it, at `rate`.
std::string flacAt (double rate)
{
    juce::MemoryBlock bytes;
    juce::FlacAudioFormat flac;
    const auto signal = makeBurstSignal (2, kFrames);
    {
        std::unique_ptr<juce::AudioFormatWriter> writer (
            flac.createWriterFor (new juce::MemoryOutputStream (bytes, false), rate, 2, 16, {}, 0));
        EXPECT_NE (writer, nullptr);
        const float* channels[] = { signal[0].data(), signal[1].data() };
        if (writer != nullptr)
            writer->writeFromFloatArrays (channels, 2, kFrames);
    }
    return { static_cast<const char*> (bytes.getData()), bytes.getSize() };
}

// The other formats' readers come from JUCE; the rates the engine takes are checked the same.
const HostileFile kFlacFiles[] = {
    { "RateJustBelowTheLowest",
      "in.flac",
      [] { return flacAt (7999); },
      nullptr,
      { "has a sample rate of 7999 Hz" + kRates } },
    { "TheLowestRate", "in.flac", [] { return flacAt (8000); }, [] { return flacAt (8000); }, {} },
};

INSTANTIATE_TEST_SUITE_P (Flac, HostileFiles, testing::ValuesIn (kFlacFiles), testsupport::CaseName());

class LargeInputs : public RenderTest
{
};

// A metadata chunk of nearly 4 GiB before the samples: the RIFF size wraps to a few kilobytes, and
// JUCE's reader, which trusted it, stopped before the samples and rendered nothing. The file is
// sparse: the chunk takes no room on the disk.
TEST_F (LargeInputs, RiffSizeThatWrappedPast4GiBStillFindsTheSamples)
{
    const auto input = file ("in.wav");
    constexpr std::uint32_t kJunkSize = 0xfffff000;
    const auto head = fmtChunk ({}) + "JUNK" + littleEndian (kJunkSize, 4);
    const auto tail = dataChunk();
    const auto total = 12 + head.size() + kJunkSize + tail.size();
    const auto start = riffFile ({ head }, static_cast<std::uint32_t> (total - 8));

    const int fd = ::open (input.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE (fd, 0);
    const bool written = ::write (fd, start.data(), start.size()) == static_cast<ssize_t> (start.size())
                         && ::pwrite (fd, tail.data(), tail.size(), static_cast<off_t> (total - tail.size()))
                                == static_cast<ssize_t> (tail.size());
    ::close (fd);
    ASSERT_TRUE (written);

    const auto output = file ("out.wav");
    const auto run = runRender ({ path (input), path (output) });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto reference = file ("reference.wav");
    writeBytes (reference, plainWav());
    EXPECT_TRUE (sameSamples (readAudioFile (output).channels, processInProcess (readAudioFile (reference), {})));
}

// A name that is not UTF-8 is bytes, and reaches the file system as they are.
TEST_F (LargeInputs, InputNamedByBytesThatAreNotUtf8)
{
    const std::string name = "caf\xe9 \xff.wav";
    const auto bytes = plainWav();
    const auto fullName = path (folder) + "/" + name;
    const int fd = ::open (fullName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE (fd, 0);
    const bool written = ::write (fd, bytes.data(), bytes.size()) == static_cast<ssize_t> (bytes.size());
    ::close (fd);
    ASSERT_TRUE (written);

    for (const auto& given : { name, fullName })
    {
        const auto run = runRender ({ given, "out.wav" }, { path (folder), false });
        EXPECT_EQ (run.exitCode, 0) << run.err;
        const auto reference = file ("reference.wav");
        writeBytes (reference, bytes);
        EXPECT_TRUE (
            sameSamples (readAudioFile (file ("out.wav")).channels, processInProcess (readAudioFile (reference), {})));
    }

    const auto missing = runRender ({ "d\xe9j\xe0.wav", "out.wav" }, { path (folder), false });
    EXPECT_EQ (missing.exitCode, 1);
    EXPECT_EQ (missing.err, "corvid-render: cannot read 'd\xe9j\xe0.wav': no such file\n");
    // JUCE, which cleans up the folder, could not name the file.
    EXPECT_EQ (::unlink (fullName.c_str()), 0);
}

struct NotAFile
{
    const char* name;
    // Makes the input and returns its name as given, with a descriptor for the program's fd 3.
    std::function<std::string (RenderTest&, const juce::File& folder, int& fd3)> make;
    const char* refusal; // after the name; empty when it renders
};

void PrintTo (const NotAFile& c, std::ostream* os) { *os << c.name; }

using NotAFileInputs = testsupport::ForEachCase<RenderTest, NotAFile>;

const char* const kNeedsAFile =
    " is a pipe or FIFO; corvid-render reads INPUT from a file, which it can seek in: save the stream to a file first";

// A stream of a valid WAV file was "not a supported audio file"; it is the stream that is refused.
TEST_P (NotAFileInputs, AreRefusedForWhatTheyAre)
{
    int fd3 = -1;
    const auto input = GetParam().make (*this, folder, fd3);
    RenderProcess::Options options (path (folder));
    options.passAsFd3 = fd3;
    const auto run = runRender ({ input, "out.wav" }, options);
    if (fd3 >= 0)
        ::close (fd3);

    if (*GetParam().refusal == '\0')
    {
        ASSERT_EQ (run.exitCode, 0) << run.err;
        EXPECT_EQ (readAudioFile (file ("out.wav")).numFrames(), kFrames);
        return;
    }
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_EQ (run.err, "corvid-render: '" + input + "'" + GetParam().refusal + "\n");
    EXPECT_FALSE (file ("out.wav").exists());
}

std::string fixtureBytes() { return plainWav(); }

const NotAFile kNotAFile[] = {
    { "NamedFifo",
      [] (RenderTest&, const juce::File& folder, int& fd3)
      {
          const auto fifo = folder.getChildFile ("in.wav").getFullPathName().toStdString();
          EXPECT_EQ (::mkfifo (fifo.c_str(), 0644), 0);
          // Held open for writing and filled, so that a reader finds a whole WAV file in it.
          fd3 = ::open (fifo.c_str(), O_RDWR | O_NONBLOCK);
          const auto bytes = fixtureBytes();
          EXPECT_EQ (::write (fd3, bytes.data(), bytes.size()), static_cast<ssize_t> (bytes.size()));
          return std::string ("in.wav");
      },
      kNeedsAFile },
    { "PipeOnADescriptor",
      [] (RenderTest&, const juce::File&, int& fd3)
      {
          int ends[2] = { -1, -1 };
          EXPECT_EQ (::pipe (ends), 0);
          const auto bytes = fixtureBytes();
          EXPECT_EQ (::write (ends[1], bytes.data(), bytes.size()), static_cast<ssize_t> (bytes.size()));
          ::close (ends[1]);
          fd3 = ends[0];
          return std::string ("/dev/fd/3");
      },
      kNeedsAFile },
    { "Device",
      [] (RenderTest& t, const juce::File&, int&)
      { return t.characterDevice ("null").getFullPathName().toStdString(); },
      " is a device, not an audio file" },
    // As `corvid-render /dev/stdin out.wav < in.wav` gives it: a file, read as one.
    { "FileOnADescriptor",
      [] (RenderTest&, const juce::File& folder, int& fd3)
      {
          const auto f = folder.getChildFile ("in.wav");
          const auto bytes = fixtureBytes();
          f.replaceWithData (bytes.data(), bytes.size());
          fd3 = ::open (f.getFullPathName().toRawUTF8(), O_RDONLY);
          return std::string ("/dev/fd/3");
      },
      "" },
};

INSTANTIATE_TEST_SUITE_P (Cases, NotAFileInputs, testing::ValuesIn (kNotAFile), testsupport::CaseName());
} // namespace
} // namespace rendertest
