/*
 * Checks how readSampleLayout finds and describes the samples of WAV, RF64 and AIFF files. Two
 * tables pair a function that builds a file with the layout or the exact refusal text it should
 * give, and matches() compares the outcome with them. Separate tests cover bytes of other formats
 * and files past 4 GiB, which SparseBytes imitates without storing them. The expected offsets and
 * byte counts follow from the chunk sizes, so a change to a helper's output shifts them.
 */
#include "ChunkedFiles.h"

#include "support/CaseTable.h"
#include "tools/corvid-render/input/SampleLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
using namespace chunked;
using crvd::render::LayoutRead;
using crvd::render::MemoryBytes;
using crvd::render::SampleLayout;

// Stereo 16-bit samples then take 400 bytes, an even size that needs no pad byte; offsets and
// "left in the file" counts below rest on it.
constexpr int kFrames = 100;

std::string samples (int channels = 2, bool bigEndian = false) { return pcm16Samples (channels, kFrames, bigEndian); }
std::string dataChunk() { return riffChunk ("data", samples()); }

// What a case expects of the layout: the fields that differ from 16-bit stereo at 48 kHz, all held.
struct Expected
{
    const char* format = "WAV";
    int numChannels = 2;
    double sampleRate = 48000.0;
    int bytesPerSample = 2;
    bool isFloat = false, isBigEndian = false, isUnsignedByte = false;
    // 12 bytes of file header, 24 of format chunk and 8 of data chunk header.
    std::uint64_t dataStart = 44;
    std::uint64_t declaredFrames = kFrames, heldFrames = kFrames;
};

struct LayoutCase
{
    const char* name;
    // A function, so the file is built when its test runs; the expected values are computed with
    // the table.
    std::function<std::string()> bytes;
    Expected expected;
    // When set, `expected` is ignored and the refusal must match to the letter.
    const char* refusal = nullptr; // instead of a layout
};

testing::AssertionResult matches (const LayoutRead& read, const LayoutCase& c)
{
    // Refusals are settled here, so the comparison of fields below sees only cases that expect a
    // layout.
    if (c.refusal != nullptr)
    {
        if (read.outcome == LayoutRead::Outcome::refused && read.refusal == c.refusal)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "expected the refusal \"" << c.refusal << "\", got "
                                           << (read.outcome == LayoutRead::Outcome::read ? "a layout" : read.refusal);
    }
    if (read.outcome != LayoutRead::Outcome::read)
        return testing::AssertionFailure() << "refused: " << read.refusal;

    const auto& l = read.layout;
    const auto& e = c.expected;
    // The names are C strings, so strcmp compares their text where == would compare addresses. The
    // rate is compared exactly.
    if (std::strcmp (l.formatName, e.format) != 0 || l.numChannels != e.numChannels || l.sampleRate != e.sampleRate
        || l.bytesPerSample != e.bytesPerSample || l.isFloat != e.isFloat || l.isBigEndian != e.isBigEndian
        || l.isUnsignedByte != e.isUnsignedByte || l.dataStart != e.dataStart || l.declaredFrames != e.declaredFrames
        || l.heldFrames != e.heldFrames)
        return testing::AssertionFailure()
               << l.formatName << ", " << l.numChannels << " channels at " << l.sampleRate << " Hz, "
               << l.bytesPerSample << " bytes a sample (float " << l.isFloat << ", big-endian " << l.isBigEndian
               << ", unsigned " << l.isUnsignedByte << "), data at " << l.dataStart << ", " << l.heldFrames << " of "
               << l.declaredFrames << " frames";
    return testing::AssertionSuccess();
}

void PrintTo (const LayoutCase& c, std::ostream* os) { *os << c.name; }

// One suite for both tables, instantiated once for WAV and once for AIFF.
class SampleLayouts : public testing::TestWithParam<LayoutCase>
{
};

TEST_P (SampleLayouts, AreReadFromTheFormatAndDataChunksAlone)
{
    const auto bytes = GetParam().bytes();
    EXPECT_TRUE (matches (crvd::render::readSampleLayout (MemoryBytes (bytes)), GetParam()));
}

// The data chunk stays 16-bit stereo whatever the format says. That suits cases about the header;
// cases with another sample size and a layout to check build their own data.
std::string wav (const WavFormat& format) { return riffFile ({ fmtChunk (format), dataChunk() }); }
// `before` must be a complete chunk, header and pad included, since it is inserted as it is. Its
// length is added to the usual data start of 44.
std::string wavWith (std::string before) { return riffFile ({ fmtChunk ({}), before, dataChunk() }); }

Expected at (std::uint64_t dataStart)
{
    Expected e;
    e.dataStart = dataStart;
    return e;
}

// The default start of a plain file is 54: 12 bytes of file header, 26 of COMM chunk, 8 of SSND
// header and 8 for the offset and block size. A compression type lengthens COMM by 6 bytes, which
// gives 60.
Expected aiff (std::uint64_t dataStart, int channels = 2, int bytesPerSample = 2)
{
    Expected e;
    e.format = "AIFF";
    e.numChannels = channels;
    e.sampleRate = 44100.0;
    e.bytesPerSample = bytesPerSample;
    e.isBigEndian = true;
    e.dataStart = dataStart;
    return e;
}

AiffCommon common (std::int16_t bits = 16, std::string compression = {}, double rate = 44100.0)
{
    return { 2, kFrames, bits, rate, std::move (compression) };
}

std::string aiffOf (const AiffCommon& c, std::string_view sampleBytes)
{
    // The form type follows the compression, because a COMM chunk with a compression field belongs
    // in an AIFC file.
    return formFile ({ commChunk (c), ssndChunk (sampleBytes) }, c.compression.empty() ? "AIFF" : "AIFC");
}

// A chunk ahead of the data moves its start by the chunk's whole length. The LIST body has 15
// bytes, so with header and pad it adds 24 and gives 68; "junk" with 3 bytes adds 12 and gives 56.
const LayoutCase kWavCases[] = {
    { "Plain", [] { return wav ({}); }, {} },
    { "MetadataBefore", [] { return wavWith (riffChunk ("LIST", "INFOISFT" + littleEndian (4, 4) + "abc")); },
      at (68) },
    { "OddChunkPadded", [] { return wavWith (riffChunk ("junk", "abc")); }, at (56) },
    { "OddChunkWithoutItsPad",
      [] {
          // Without the pad the data header follows at an odd offset, 8 + 3 = 11 bytes on, and
          // still has to be found.
          return wavWith (riffChunk ("junk", "abc", { {}, false }));
      },
      at (55) },
    { "SamplesBeforeTheFormat",
      [] {
          // The samples come straight after the file header, at 12 + 8, and the format chunk must
          // still be found behind them.
          return riffFile ({ dataChunk(), fmtChunk ({}) });
      },
      at (20) },
    { "RiffSizeWrapped",
      [] {
          // Taken literally, 12 would end the file 8 bytes into the format chunk; the layout must
          // come out as usual.
          return riffFile ({ fmtChunk ({}), dataChunk() }, 12);
      },
      {} },
    { "SecondDataChunkIgnored",
      [] {
          return riffFile ({ fmtChunk ({}), dataChunk(), riffChunk ("data", "ab") });
      },
      {} },
    { "TruncatedSamples",
      [] {
          // 203 of the declared 400 bytes are there: 50 whole frames of 4 bytes and 3 bytes over,
          // which do not count. The declared number stays 100.
          return riffFile ({ fmtChunk ({}), riffChunk ("data", samples().substr (0, 203), { 400, false }) });
      },
      []
      {
          // The () at the end calls the lambda at once, so the table holds the changed Expected
          // and not a function.
          auto e = at (44);
          e.heldFrames = 50;
          return e;
      }() },
    { "StreamingWritersUnknownSize",
      [] {
          return riffFile ({ fmtChunk ({}), riffChunk ("data", samples(), { 0xffffffff }) });
      },
      []
      {
          // The declared count follows the size field, 0xffffffff / 4 = 1073741823 frames, while
          // the held count stays at the 100 present.
          auto e = at (44);
          e.declaredFrames = 0xffffffffu / 4;
          return e;
      }() },
    { "PartialFrameAtTheEnd",
      [] {
          // 402 bytes divide into 100 frames and 2 spare bytes, and neither count includes the
          // spare ones.
          return riffFile ({ fmtChunk ({}), riffChunk ("data", samples() + "ab") });
      },
      {} },
    { "Empty",
      [] {
          // No samples is a valid layout with zero frames, not a refusal.
          return riffFile ({ fmtChunk ({}), riffChunk ("data", "") });
      },
      []
      {
          auto e = at (44);
          e.declaredFrames = e.heldFrames = 0;
          return e;
      }() },
    { "UnsignedBytes",
      [] {
          return riffFile ({ fmtChunk ({ 1, 1, 8000, 8 }), riffChunk ("data", std::string (kFrames, 'x')) });
      },
      []
      {
          Expected e;
          e.numChannels = 1;
          e.sampleRate = 8000;
          e.bytesPerSample = 1;
          e.isUnsignedByte = true;
          return e;
      }() },
    { "TwentyBitsInThreeBytes",
      [] {
          // 20 bits round up to 3 bytes a sample, and the layout reports the 3 bytes.
          return riffFile ({ fmtChunk ({ 1, 1, 48000, 20 }), riffChunk ("data", std::string (3 * kFrames, 'x')) });
      },
      []
      {
          Expected e;
          e.numChannels = 1;
          e.bytesPerSample = 3;
          return e;
      }() },
    { "TwentyFourBitsInFourBytes",
      [] {
          // The block decides the sample's width: 8 bytes over 2 channels is 4 each, although 24
          // bits would fit in 3.
          return riffFile ({ fmtChunk ({ 1, 2, 48000, 24, 8 }), riffChunk ("data", std::string (8 * kFrames, 'x')) });
      },
      []
      {
          Expected e;
          e.bytesPerSample = 4;
          return e;
      }() },
    { "FloatSamples",
      [] {
          return riffFile ({ fmtChunk ({ 3, 1, 96000, 32 }), riffChunk ("data", std::string (4 * kFrames, '\0')) });
      },
      []
      {
          Expected e;
          e.numChannels = 1;
          e.sampleRate = 96000;
          e.bytesPerSample = 4;
          e.isFloat = true;
          return e;
      }() },
    { "ExtensibleFloat",
      []
      {
          return riffFile (
              { extensibleFmtChunk ({ 3, 2, 48000, 32 }), riffChunk ("data", std::string (8 * kFrames, '\0')) });
      },
      []
      {
          // The extensible format chunk is 24 bytes longer than the plain one, and 44 + 24 = 68.
          auto e = at (68);
          e.bytesPerSample = 4;
          e.isFloat = true;
          return e;
      }() },
    { "Rf64",
      []
      {
          // The second 8-byte field is the data size, 400, which replaces the 0xffffffff in the
          // data chunk. With its header this chunk takes 36 bytes, so the samples start at 44 + 36
          // = 80.
          const auto ds64 = riffChunk ("ds64", littleEndian (0, 8) + littleEndian (400, 8) + littleEndian (0, 8)
                                                   + littleEndian (0, 4));
          return riffFile ({ ds64, fmtChunk ({}), riffChunk ("data", samples(), { 0xffffffff }) }, 0xffffffff, true);
      },
      at (80) },
    { "HighestRate",
      [] {
          // Both ends of the accepted range, 8000 and 768000 Hz, are themselves accepted.
          return wav ({ 1, 2, 768000 });
      },
      []
      {
          Expected e;
          e.sampleRate = 768000;
          return e;
      }() },
    { "LowestRate",
      [] {
          return wav ({ 1, 2, 8000 });
      },
      []
      {
          Expected e;
          e.sampleRate = 8000;
          return e;
      }() },

    { "NoFormat", [] { return riffFile ({ dataChunk() }); }, {}, "has no format chunk ('fmt ')" },
    { "NoSamples", [] { return riffFile ({ fmtChunk ({}) }); }, {}, "has no sample data ('data' chunk)" },
    { "ChunkPastTheEndBeforeTheSamples",
      [] { return wavWith (riffChunk ("bext", "abcd", { 100000 })); },
      {},
      "has a chunk 'bext' at byte 36 that claims 100000 bytes, more than the 412 left in the file, so its sample data "
      "('data' chunk) cannot be found" },
    { "UnprintableChunkPastTheEnd",
      []
      {
          // The literal is split because "ab" would otherwise be read as more digits of the \x02
          // escape. The two control characters appear as '?' in the refusal.
          return wavWith (riffChunk (std::string ("\x01\x02"
                                                  "ab",
                                                  4),
                                     "", { 100000 }));
      },
      {},
      "has a chunk '??ab' at byte 36 that claims 100000 bytes, more than the 408 left in the file, so its sample data "
      "('data' chunk) cannot be found" },
    { "FormatPastTheEnd",
      [] { return riffFile ({ riffChunk ("fmt ", "abcd", { 1000 }) }); },
      {},
      "has a chunk 'fmt ' at byte 12 that claims 1000 bytes, more than the 4 left in the file, so its format chunk "
      "('fmt ') cannot be found" },
    { "ShortFormat",
      [] {
          // The bit depth is the last 2 bytes of a 16-byte format chunk, so 14 bytes end just
          // before it.
          return riffFile ({ riffChunk ("fmt ", std::string (14, '\x01')), dataChunk() });
      },
      {},
      "has a format chunk of 14 bytes, too short to describe its samples" },
    { "ShortExtensible",
      [] {
          return riffFile ({ fmtChunk ({ 0xfffe }), dataChunk() });
      },
      {},
      "has an extensible format chunk of 16 bytes, too short to name its sub-format" },
    { "UnknownSubFormat",
      []
      {
          auto chunk = extensibleFmtChunk ({});
          // The body has 40 bytes and so no pad; the last byte is the GUID's own, and changing it
          // leaves the tag recognisable but the sub-format unknown.
          chunk.back() = 'X';
          return riffFile ({ chunk, dataChunk() });
      },
      {},
      "has an extensible format chunk with a sub-format corvid-render does not know" },
    { "NoChannels",
      [] {
          // A block of 4 is given because the computed one would be 0 for no channels; the refusal
          // must name the channels.
          return wav ({ 1, 0, 48000, 16, 4 });
      },
      {},
      "has 0 channels; only mono and stereo files can be processed" },
    { "ThreeChannels",
      [] {
          return wav ({ 1, 3 });
      },
      {},
      "has 3 channels; only mono and stereo files can be processed" },
    { "RateOfTwoGigahertz",
      [] {
          return wav ({ 1, 2, 2147483647 });
      },
      {},
      "has a sample rate of 2147483647 Hz; corvid-render takes 8000 Hz to 768000 Hz" },
    { "NoRate",
      [] {
          return wav ({ 1, 2, 0 });
      },
      {},
      "has a sample rate of 0 Hz; corvid-render takes 8000 Hz to 768000 Hz" },
    { "ThirtyThreeBits",
      [] {
          // 33 bits need 5 bytes, so a block of 10 fits two channels and the bit depth alone is at
          // fault.
          return wav ({ 1, 2, 48000, 33, 10 });
      },
      {},
      "has 33-bit samples; corvid-render reads 1- to 32-bit integer and 32-bit floating-point samples" },
    { "NoBits",
      [] {
          return wav ({ 1, 2, 48000, 0, 4 });
      },
      {},
      "has 0-bit samples; corvid-render reads 1- to 32-bit integer and 32-bit floating-point samples" },
    { "BlockTooSmallForTheBits",
      [] {
          // 2 bytes over 2 channels leave 1 byte each, too few for 16 bits. The next case's 5
          // bytes do not divide by 2 at all.
          return wav ({ 1, 2, 48000, 16, 2 });
      },
      {},
      "has a block size of 2 bytes, which does not fit 2 channels of 16-bit samples" },
    { "BlockNotAWholeShare",
      [] {
          return wav ({ 1, 2, 48000, 16, 5 });
      },
      {},
      "has a block size of 5 bytes, which does not fit 2 channels of 16-bit samples" },
    { "BlockOfNoBytes",
      [] {
          return wav ({ 1, 2, 48000, 16, 0 });
      },
      {},
      "has a block size of 0 bytes, which does not fit 2 channels of 16-bit samples" },
    { "SixtyFourBitFloat",
      [] {
          return wav ({ 3, 1, 48000, 64 });
      },
      {},
      "has 64-bit floating-point samples; corvid-render reads 32-bit floating-point and 1- to 32-bit integer samples" },
    { "FloatInEightBytes",
      [] {
          // Integers may sit in wider containers, as 24 bits in 4 bytes above, but a 32-bit float
          // must fill its share of the block exactly.
          return wav ({ 3, 1, 48000, 32, 8 });
      },
      {},
      "has a block size of 8 bytes, which does not fit 1 channels of 32-bit samples" },
    { "MuLaw",
      [] {
          return wav ({ 7, 1, 8000, 8 });
      },
      {},
      "holds samples in format 0x0007, which corvid-render cannot decode (it reads PCM and IEEE floating-point WAV "
      "files)" },
    { "Rf64WithoutDs64",
      [] {
          return riffFile ({ fmtChunk ({}), dataChunk() }, 0xffffffff, true);
      },
      {},
      "is an RF64 file without the 'ds64' chunk that gives its sizes" },
};

INSTANTIATE_TEST_SUITE_P (Wav, SampleLayouts, testing::ValuesIn (kWavCases), testsupport::CaseName());

const LayoutCase kAiffCases[] = {
    { "Plain", [] { return aiffOf (common(), samples (2, true)); }, aiff (54) },
    { "SoundBeforeTheCommonChunk",
      [] {
          return formFile ({ ssndChunk (samples (2, true)), commChunk (common()) });
      },
      aiff (28) },
    { "SoundDataAfterAnOffset",
      []
      {
          // The offset field skips the 6 filler bytes, so the samples start at 54 + 6 = 60.
          return formFile ({ commChunk (common()),
                             iffChunk ("SSND", bigEndian (6, 4) + bigEndian (0, 4) + "xxxxxx" + samples (2, true)) });
      },
      aiff (60) },
    { "LittleEndian", [] { return aiffOf (common (16, "sowt"), samples()); },
      []
      {
          auto e = aiff (60);
          e.isBigEndian = false;
          return e;
      }() },
    { "Twos", [] { return aiffOf (common (16, "twos"), samples (2, true)); }, aiff (60) },
    { "Float", [] { return aiffOf (common (32, "fl32"), std::string (8 * kFrames, '\0')); },
      []
      {
          auto e = aiff (60, 2, 4);
          e.isFloat = true;
          return e;
      }() },
    { "OneBitInAByte", [] { return aiffOf (common (1), std::string (2 * kFrames, '\0')); }, aiff (54, 2, 1) },
    { "TwentyFourBits", [] { return aiffOf (common (24), std::string (6 * kFrames, '\0')); }, aiff (54, 2, 3) },
    { "FractionalRateInWholeHertz", [] { return aiffOf (common (16, {}, 44100.75), samples (2, true)); }, aiff (54) },
    { "SoundChunkShorterThanTheFrames",
      []
      {
          // 160 bytes hold 40 frames. The APPL chunk behind them shows that the count stops at the
          // end of the sound chunk and not at the end of the file.
          return formFile (
              { commChunk (common()), ssndChunk (samples (2, true).substr (0, 160)), iffChunk ("APPL", "abcd") });
      },
      []
      {
          auto e = aiff (54);
          e.heldFrames = 40;
          return e;
      }() },
    { "CutShort", [] { return aiffOf (common(), samples (2, true)).substr (0, 54 + 41); },
      []
      {
          // 41 bytes are left after the start of the samples: 10 frames and 1 spare byte.
          auto e = aiff (54);
          e.heldFrames = 10;
          return e;
      }() },

    { "NoCommonChunk",
      [] { return formFile ({ ssndChunk (samples (2, true)) }); },
      {},
      "has no COMM chunk (its sample format)" },
    { "NoSoundData", [] { return formFile ({ commChunk (common()) }); }, {}, "has no sound data ('SSND' chunk)" },
    { "ChunkPastTheEndBeforeTheSound",
      [] {
          return formFile ({ commChunk (common()), iffChunk ("ANNO", "ab", { 5000 }), ssndChunk (samples (2, true)) });
      },
      {},
      "has a chunk 'ANNO' at byte 38 that claims 5000 bytes, more than the 418 left in the file, so its sound data "
      "('SSND' chunk) cannot be found" },
    { "ShortCommonChunk",
      [] {
          return formFile ({ iffChunk ("COMM", std::string (16, '\0')), ssndChunk ("") });
      },
      {},
      "has a COMM chunk of 16 bytes, too short to describe its samples" },
    { "AifcCommonChunkWithoutCompression",
      [] {
          // Dropping the first 8 bytes strips the header commChunk wrote and leaves its 18-byte
          // body. That is enough for AIFF, but AIFC also needs the compression type.
          return formFile ({ iffChunk ("COMM", commChunk (common()).substr (8)), ssndChunk ("") }, "AIFC");
      },
      {},
      "has a COMM chunk of 18 bytes, too short to describe its samples" },
    { "ShortSoundChunk",
      [] {
          return formFile ({ commChunk (common()), iffChunk ("SSND", "abcd") });
      },
      {},
      "has an SSND chunk of 4 bytes, too short to hold sound data" },
    { "OffsetPastTheSoundChunk",
      [] {
          // The 8 bytes of fields are followed by 4 of data, so an offset of 9 points beyond the
          // chunk.
          return formFile ({ commChunk (common()), iffChunk ("SSND", bigEndian (9, 4) + bigEndian (0, 4) + "abcd") });
      },
      {},
      "has an SSND chunk whose offset (9 bytes) lies past the chunk's end" },
    { "ZeroBits",
      [] { return aiffOf (common (0), samples (2, true)); },
      {},
      "has 0-bit samples; corvid-render reads 1- to 32-bit integer and 32-bit floating-point samples" },
    { "MinusOneBits",
      [] { return aiffOf (common (-1), samples (2, true)); },
      {},
      "has -1-bit samples; corvid-render reads 1- to 32-bit integer and 32-bit floating-point samples" },
    { "FloatOfSixteenBits",
      [] { return aiffOf (common (16, "fl32"), samples (2, true)); },
      {},
      "has 16-bit floating-point samples; corvid-render reads 1- to 32-bit integer and 32-bit floating-point samples" },
    { "DoubleFloat",
      [] { return aiffOf (common (64, "fl64"), samples (2, true)); },
      {},
      "is compressed as 'fl64', which corvid-render cannot decode (it reads uncompressed and 32-bit floating-point "
      "AIFF files)" },
    { "MinusOneChannels",
      [] {
          // COMM stores the channel count as a signed 16-bit number, so the bytes FF FF have to be
          // reported as -1, not 65535.
          return aiffOf ({ -1, kFrames, 16, 44100.0 }, samples (2, true));
      },
      {},
      "has -1 channels; only mono and stereo files can be processed" },
    { "RateTooHigh",
      [] { return aiffOf (common (16, {}, 1.0e300), samples (2, true)); },
      {},
      "has a sample rate of 1e+300 Hz; corvid-render takes 8000 Hz to 768000 Hz" },
    { "NegativeRate",
      [] { return aiffOf (common (16, {}, -44100.0), samples (2, true)); },
      {},
      "has a sample rate of 0 Hz; corvid-render takes 8000 Hz to 768000 Hz" },
};

INSTANTIATE_TEST_SUITE_P (Aiff, SampleLayouts, testing::ValuesIn (kAiffCases), testsupport::CaseName());

TEST (SampleLayout, BytesOfNeitherFormatAreLeftToOtherReaders)
{
    // Explicit lengths keep the zero bytes inside the literals. An empty source and a bare "RIFF"
    // must be passed on in the same way as a foreign signature, without a refusal.
    for (const auto& bytes : { std::string(), std::string ("RIFF"), "RIFX" + wav ({}).substr (4),
                               std::string ("fLaC\0\0\0\x22", 8), std::string ("OggS") + std::string (40, '\0'),
                               std::string ("FORM\0\0\0\x04"
                                            "8SVX",
                                            12) })
        EXPECT_EQ (crvd::render::readSampleLayout (MemoryBytes (bytes)).outcome, LayoutRead::Outcome::otherFormat);
}

// A file of more than 4 GiB whose bytes are zeros but for a few pieces, the chunk headers.
class SparseBytes final : public crvd::render::ByteSource
{
public:
    struct Piece
    {
        std::uint64_t offset;
        std::string bytes;
    };

    SparseBytes (std::uint64_t total, std::vector<Piece> bytePieces) : length (total), pieces (std::move (bytePieces))
    {}

    std::uint64_t size() const override { return length; }
    std::size_t readAt (std::uint64_t offset, void* into, std::size_t count) const override
    {
        // Counts the calls, so that a test can tell skipping from scanning. It is mutable because
        // readAt is const.
        ++reads;
        // Cut to what is left of the length; at or past the end it is 0 and nothing is written.
        const auto n = static_cast<std::size_t> (
            std::min<std::uint64_t> (count, offset < length ? length - offset : 0));
        auto* out = static_cast<char*> (into);
        std::fill (out, out + n, '\0');
        // Copies the part of each piece that overlaps the requested range. Walking every byte is
        // cheap, as the pieces are a few headers.
        for (const auto& piece : pieces)
            for (std::size_t i = 0; i < piece.bytes.size(); ++i)
                if (piece.offset + i >= offset && piece.offset + i < offset + n)
                    out[piece.offset + i - offset] = piece.bytes[i];
        return n;
    }

    mutable int reads = 0;

private:
    std::uint64_t length;
    std::vector<Piece> pieces;
};

// A data chunk of nearly 4 GiB after a metadata chunk: the RIFF size wraps to a few bytes, which
// must not end the walk before the samples.
TEST (SampleLayout, DataNear4GiBWhoseRiffSizeWraps)
{
    constexpr std::uint32_t kDataSize = 0xfffffff0;
    const auto list = riffChunk ("LIST", "INFOISFT" + littleEndian (4, 4) + "abc");
    const auto head = fmtChunk ({}) + list + "data" + littleEndian (kDataSize, 4);
    const auto total = 12 + head.size() + std::uint64_t (kDataSize);
    // The head has 56 bytes, so the total is 68 + 0xfffffff0 and, less 8, wraps in 32 bits to 44.
    // The assertion below keeps the premise true if the head grows.
    const auto riffSize = static_cast<std::uint32_t> (total - 8);
    ASSERT_LT (riffSize, 100u) << "the RIFF size does not wrap";
    const SparseBytes bytes (total, { { 0, riffFile ({ head }, riffSize) } });

    Expected e = at (12 + head.size());
    e.declaredFrames = e.heldFrames = kDataSize / 4;
    // No builder is needed here: matches() does not call `bytes`.
    EXPECT_TRUE (matches (crvd::render::readSampleLayout (bytes), { "", nullptr, e }));
}

// An RF64 file of 6 GiB of samples after a chunk of 4 GiB: sizes past 32 bits, found by a few reads.
TEST (SampleLayout, Rf64PastFourGibibytes)
{
    // The junk size is even, so no pad byte follows, and it stays one short of a pad-free
    // placeholder of all ones, so it is a real size.
    constexpr std::uint64_t kJunk = 0xfffffffe, kDataSize = 6ull << 30;
    const auto ds64 = riffChunk ("ds64", littleEndian (0, 8) + littleEndian (kDataSize, 8) + littleEndian (0, 8)
                                             + littleEndian (0, 4));
    const auto start = riffFile ({ ds64, fmtChunk ({}), "JUNK" + littleEndian (kJunk, 4) }, 0xffffffff, true);
    // `start` ends with the JUNK header, 80 bytes in all. Its body is not stored, so the data
    // header lies at 80 + 0xfffffffe, past what 32 bits can address.
    const auto dataHeader = start.size() + kJunk;
    const SparseBytes bytes (dataHeader + 8 + kDataSize,
                             { { 0, start }, { dataHeader, "data" + littleEndian (0xffffffff, 4) } });

    Expected e = at (dataHeader + 8);
    e.declaredFrames = e.heldFrames = kDataSize / 4;
    EXPECT_TRUE (matches (crvd::render::readSampleLayout (bytes), { "", nullptr, e }));
    // The reader has to jump from header to header; reading through the 4 GiB in between would
    // take far more calls.
    EXPECT_LT (bytes.reads, 10);
}
} // namespace
