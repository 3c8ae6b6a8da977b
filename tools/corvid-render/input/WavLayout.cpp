/*
 * Recognises a RIFF or RF64 WAV file and turns its format and data chunks into a SampleLayout.
 * Control runs from the 12-byte header, through the 'ds64' chunk for RF64, to the chunk search,
 * then to the format fields, the shape check and the storage check. A wrong header yields
 * otherFormat, so another reader can try the file, while each later failure yields a refusal with
 * its reason.
 */
#include "ChunkWalk.h"
#include "SampleLayout.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstring>
#include <optional>

namespace crvd::render
{
namespace
{
constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kIeeeFloat = 3;
constexpr std::uint16_t kExtensible = 0xfffe;

// KSDATAFORMAT_SUBTYPE_PCM and _IEEE_FLOAT after their first two bytes, the format tag.
constexpr std::uint8_t kSubFormatTail[] = { 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };

// Both helpers assemble little-endian values from bytes, so the pointer needs no alignment and the
// host's byte order does not matter.
std::uint16_t at16 (const std::uint8_t* p) { return juce::ByteOrder::littleEndianShort (p); }
std::uint32_t at32 (const std::uint8_t* p) { return juce::ByteOrder::littleEndianInt (p); }

struct Format
{
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
};

// The format chunk's fields, with WAVE_FORMAT_EXTENSIBLE's sub-format as the tag.
std::optional<Format> readFormat (const ByteSource& bytes, const Chunk& chunk, std::string& refusal)
{
    // 40 bytes cover the extensible form of the chunk. A longer chunk is read only that far, and a
    // plain 16-byte one leaves the rest zero.
    std::uint8_t raw[40] {};
    const auto size = static_cast<std::size_t> (std::min<std::uint64_t> (chunk.size, sizeof (raw)));
    if (chunk.size < 16 || ! bytes.readExactly (chunk.body, raw, size))
    {
        refusal = "has a format chunk of " + std::to_string (chunk.size) + " bytes, too short to describe its samples";
        return std::nullopt;
    }

    // Bytes 8 to 11, the average byte rate, are skipped because nothing here depends on them.
    Format format { at16 (raw), at16 (raw + 2), at32 (raw + 4), at16 (raw + 12), at16 (raw + 14) };
    if (format.tag == kExtensible)
    {
        // The field at 16 counts the bytes that follow it. The extension needs 22 of them, and 18
        // + 22 gives the 40 bytes required.
        if (size < 40 || at16 (raw + 16) < 22)
        {
            refusal = "has an extensible format chunk of " + std::to_string (chunk.size)
                      + " bytes, too short to name its sub-format";
            return std::nullopt;
        }
        // The sub-format GUID fills bytes 24 to 39. Its last 14 bytes must match the common tail
        // before its first two can be taken as a format tag.
        if (std::memcmp (raw + 26, kSubFormatTail, sizeof (kSubFormatTail)) != 0)
        {
            refusal = "has an extensible format chunk with a sub-format corvid-render does not know";
            return std::nullopt;
        }
        format.tag = at16 (raw + 24);
    }
    return format;
}

// The mask keeps the low four bits, so hex16 can pass shifted values without trimming them: 0x0055
// becomes "0x0055".
char hexDigit (int value) { return "0123456789abcdef"[value & 15]; }

std::string hex16 (std::uint16_t value)
{
    return { '0', 'x', hexDigit (value >> 12), hexDigit (value >> 8), hexDigit (value >> 4), hexDigit (value) };
}

// How the samples are stored, or why they cannot be decoded. A PCM sample's container is its
// block's share, which may be wider than its valid bits (24 bits in 32) but never narrower.
bool decodeSamples (const Format& format, SampleLayout& layout, std::string& refusal)
{
    const auto bits = std::to_string (format.bits);
    // The caller must have ruled out zero channels, since both this division and the remainder
    // below use the count as divisor.
    const auto blockShare = format.blockAlign / format.channels;
    const bool blockIsWhole = format.blockAlign % format.channels == 0;

    if (format.tag == kIeeeFloat)
    {
        if (format.bits != 32)
        {
            refusal = "has " + bits
                      + "-bit floating-point samples; corvid-render reads 32-bit floating-point and 1- to "
                        "32-bit integer samples";
            return false;
        }
        layout.isFloat = true;
    }
    else if (format.tag != kPcm)
    {
        refusal = "holds samples in format " + hex16 (format.tag)
                  + ", which corvid-render cannot decode (it reads PCM and IEEE floating-point WAV files)";
        return false;
    }
    else if (format.bits < 1 || format.bits > 32)
    {
        refusal = "has " + bits
                  + "-bit samples; corvid-render reads 1- to 32-bit integer and 32-bit floating-point samples";
        return false;
    }

    // Rounds the bits up to whole bytes, so 12 bits need 2 and 24 need 3. Stereo 24-bit samples
    // with a block of 8 give a share of 4 and pass as 3 valid bytes in a 4-byte container; a block
    // of 7 does not divide evenly and is refused.
    const auto needed = (format.bits + 7) / 8;
    if (! blockIsWhole || blockShare < needed || blockShare > 4 || (layout.isFloat && blockShare != 4))
    {
        refusal = "has a block size of " + std::to_string (format.blockAlign) + " bytes, which does not fit "
                  + std::to_string (format.channels) + " channels of " + bits + "-bit samples";
        return false;
    }
    layout.bytesPerSample = blockShare;
    // WAV stores samples of up to 8 bits unsigned and wider ones signed. Float samples never get
    // here with a share of 1.
    layout.isUnsignedByte = blockShare == 1;
    return true;
}
} // namespace

LayoutRead readWavLayout (const ByteSource& bytes)
{
    char header[12];
    if (! bytes.readExactly (0, header, sizeof (header)) || std::memcmp (header + 8, "WAVE", 4) != 0)
        return {};
    const bool isRf64 = std::memcmp (header, "RF64", 4) == 0;
    if (! isRf64 && std::memcmp (header, "RIFF", 4) != 0)
        return {};

    // RF64 gives the sizes beyond 32 bits in its first chunk.
    std::uint64_t start = sizeof (header);
    // Stays empty for RIFF, where the data chunk's own 32-bit size has to serve.
    std::optional<std::uint64_t> wideDataSize;
    if (isRf64)
    {
        walkChunks (bytes, start, false,
                    [&] (Chunk& chunk)
                    {
                        std::uint8_t sizes[16];
                        // 28 bytes are the fixed part of 'ds64': three 64-bit sizes and a 32-bit
                        // table length. The data size is the second of them, hence the offset of
                        // 8.
                        if (chunk.id == "ds64" && chunk.size >= 28
                            && bytes.readExactly (chunk.body, sizes, sizeof (sizes)))
                        {
                            wideDataSize = juce::ByteOrder::littleEndianInt64 (sizes + 8);
                            // Chunks are padded to an even length. With the body at 20, a size of
                            // 28 moves the search to 48, and a size of 29 to 50.
                            start = chunk.body + chunk.size + (chunk.size & 1);
                        }
                        return false;
                    });
        if (! wideDataSize)
            return refusedLayout ("is an RF64 file without the 'ds64' chunk that gives its sizes");
    }

    // The RIFF size is not used: it wraps past 4 GiB, and the chunks end where the file does.
    const auto found = findChunks (bytes, start, false, { "fmt ", "format chunk ('fmt ')" },
                                   { "data", "sample data ('data' chunk)" }, wideDataSize);
    // Must come before the chunks are dereferenced below.
    if (! found.refusal.empty())
        return refusedLayout (found.refusal);
    const auto& format = found.format;
    const auto& data = found.samples;

    std::string refusal;
    const auto fields = readFormat (bytes, *format, refusal);
    if (! fields)
        return refusedLayout (refusal);

    SampleLayout layout;
    layout.formatName = "WAV";
    layout.numChannels = fields->channels;
    layout.sampleRate = fields->rate;
    layout.dataStart = data->body;
    // Has to precede decodeSamples, which divides by the channel count.
    if (auto shape = whyNotRenderable (layout.numChannels, layout.sampleRate); ! shape.empty())
        return refusedLayout (shape);
    if (! decodeSamples (*fields, layout, refusal))
        return refusedLayout (refusal);
    // By now there are 1 or 2 channels of 1 to 4 bytes, so the frame size cannot be zero. A data
    // chunk of 1000 bytes with 4-byte frames declares 250 frames; if the file ends 600 bytes into
    // it, 150 are held.
    return completedLayout (layout, bytes, data->size / layout.bytesPerFrame(), data->size);
}
} // namespace crvd::render
