/*
 * Builds WAV and AIFF bytes in memory by joining strings. Two integer writers set the byte order,
 * chunkOf adds the id, size and pad byte, and riffFile and formFile wrap finished chunks in a file
 * header. Sizes and format fields are written as given, with no check that they agree, so callers
 * can describe inconsistent files.
 */
#include "ChunkedFiles.h"

#include <cmath>

namespace chunked
{
// Writes the lowest byte first and drops what does not fit: 400 in 2 bytes is 90 01 in hex. The
// count must not pass 8, as a shift by 64 bits is undefined.
std::string littleEndian (std::uint64_t value, int bytes)
{
    std::string text;
    for (int i = 0; i < bytes; ++i)
        text += static_cast<char> ((value >> (8 * i)) & 0xff);
    return text;
}

std::string bigEndian (std::uint64_t value, int bytes)
{
    std::string text;
    for (int i = bytes; --i >= 0;)
        text += static_cast<char> ((value >> (8 * i)) & 0xff);
    return text;
}

namespace
{
// A declared size changes the size field alone; the body is still written whole, and the pad
// depends on its real length. The pad is not counted: "abc" has size 3 and takes 4 bytes.
std::string chunkOf (std::string_view id, std::string_view body, const ChunkOptions& options, bool isBigEndian)
{
    const auto size = options.declaredSize.value_or (static_cast<std::uint32_t> (body.size()));
    auto text = std::string (id) + (isBigEndian ? bigEndian (size, 4) : littleEndian (size, 4)) + std::string (body);
    if (options.padded && body.size() % 2 != 0)
        text += '\0';
    return text;
}

std::string joined (const std::vector<std::string>& parts)
{
    std::string text;
    for (const auto& p : parts)
        text += p;
    return text;
}
} // namespace

std::string riffChunk (std::string_view id, std::string_view body, ChunkOptions options)
{
    return chunkOf (id, body, options, false);
}

std::string iffChunk (std::string_view id, std::string_view body, ChunkOptions options)
{
    return chunkOf (id, body, options, true);
}

// The size leaves out the first 8 bytes but counts "WAVE": with a 24-byte format chunk and a
// 408-byte data chunk it is 4 + 24 + 408 = 436. For RF64 the caller supplies the ds64 chunk.
std::string riffFile (const std::vector<std::string>& chunks, std::optional<std::uint32_t> declaredSize, bool form64)
{
    const auto body = "WAVE" + joined (chunks);
    return (form64 ? "RF64" : "RIFF")
           + littleEndian (declaredSize.value_or (static_cast<std::uint32_t> (body.size())), 4) + body;
}

std::string formFile (const std::vector<std::string>& chunks, std::string_view type)
{
    const auto body = std::string (type) + joined (chunks);
    return "FORM" + bigEndian (body.size(), 4) + body;
}

namespace
{
std::string formatFields (const WavFormat& f, std::uint16_t tag)
{
    // Bits round up to whole bytes: 20 bits take (20 + 7) / 8 = 3, so a stereo block is 6 bytes.
    const auto blockAlign = f.blockAlign.value_or (static_cast<std::uint16_t> (f.channels * ((f.bits + 7) / 8)));
    return littleEndian (tag, 2) + littleEndian (f.channels, 2) + littleEndian (f.rate, 4)
           + littleEndian (f.bytesPerSecond.value_or (f.rate * blockAlign), 4) + littleEndian (blockAlign, 2)
           + littleEndian (f.bits, 2);
}
} // namespace

std::string fmtChunk (const WavFormat& format) { return riffChunk ("fmt ", formatFields (format, format.tag)); }

std::string extensibleFmtChunk (const WavFormat& format)
{
    // cbSize, valid bits, channel mask, then the sub-format GUID: the tag and KSDATAFORMAT's tail.
    const std::string guidTail ("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14);
    // The outer tag 0xfffe marks the extensible form, and the real tag moves into the GUID. The 22
    // counts what follows it: 2 + 4 + 16 bytes.
    return riffChunk ("fmt ", formatFields (format, 0xfffe) + littleEndian (22, 2) + littleEndian (format.bits, 2)
                                  + littleEndian (format.channels == 1 ? 4 : 3, 4) + littleEndian (format.tag, 2)
                                  + guidTail);
}

std::string commChunk (const AiffCommon& c)
{
    // The rate as an 80-bit extended number: a sign, a 15-bit exponent and a 64-bit mantissa.
    int exponent = 0;
    // frexp returns a fraction from 0.5 up to 1, so scaling by 2^64 sets the mantissa's top bit,
    // which this format stores explicitly. 48000 is 0.732421875 * 2^16: the mantissa starts with
    // the bytes BB 80 and the exponent field is 16382 + 16 = 16398. A rate of 0 keeps all fields
    // zero.
    const auto fraction = std::frexp (std::abs (c.rate), &exponent);
    const auto mantissa = static_cast<std::uint64_t> (std::ldexp (fraction, 64));
    const auto signAndExponent = (c.rate < 0 ? 0x8000 : 0) | (c.rate != 0 ? 16382 + exponent : 0);
    auto body = bigEndian (static_cast<std::uint16_t> (c.channels), 2) + bigEndian (c.frames, 4)
                + bigEndian (static_cast<std::uint16_t> (c.bits), 2)
                + bigEndian (static_cast<std::uint64_t> (signAndExponent), 2) + bigEndian (mantissa, 8);
    if (! c.compression.empty())
        body += c.compression + std::string ("\x00\x00", 2); // an empty name, padded
    return iffChunk ("COMM", body);
}

std::string ssndChunk (std::string_view samples)
{
    // The two zeros are the offset to the first sample and the block size, 8 bytes ahead of the
    // samples.
    return iffChunk ("SSND", bigEndian (0, 4) + bigEndian (0, 4) + std::string (samples));
}

std::string pcm16Samples (int channels, int frames, bool isBigEndian, std::uint32_t seed)
{
    std::string bytes;
    auto state = seed;
    for (int i = 0; i < channels * frames; ++i)
    {
        state = state * 1664525u + 1013904223u;
        // The upper 16 bits, centred and halved, lie from -16384 to 16383. The same seed gives the
        // same values in either byte order.
        const auto value = static_cast<std::uint16_t> ((static_cast<int> (state >> 16) - 32768) / 2);
        bytes += isBigEndian ? bigEndian (value, 2) : littleEndian (value, 2);
    }
    return bytes;
}
} // namespace chunked
