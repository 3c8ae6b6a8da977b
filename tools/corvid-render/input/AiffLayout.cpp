/*
 * Works out where an AIFF or AIFF-C file keeps its samples and how they are stored, without
 * reading the samples. The FORM header decides whether the file is one of these at all; then the
 * COMM chunk gives the format and the SSND chunk the position. Data that is not AIFF yields an
 * empty result, while AIFF that cannot be used yields a refusal with its reason. The helpers pass
 * that reason back through a `refusal` string, set only when they fail.
 */
#include "ChunkWalk.h"
#include "SampleLayout.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstring>
#include <optional>

namespace crvd::render
{
namespace
{
// An 80-bit IEEE extended number, as AIFF gives its sample rate; 0 for a negative or non-finite one.
double extendedNumber (const std::uint8_t* p)
{
    const auto signAndExponent = juce::ByteOrder::bigEndianShort (p);
    const auto mantissa = juce::ByteOrder::bigEndianInt64 (p + 2);
    const auto exponent = signAndExponent & 0x7fff;
    if ((signAndExponent & 0x8000) != 0 || exponent == 0x7fff)
        return 0.0;
    // The mantissa is a 64-bit integer with its leading bit explicit, hence the extra 63. For
    // 44100 Hz the exponent field is 16398 and the mantissa 44100 * 2^48, so the scale is 16398 -
    // 16383 - 63 = -48 and the result 44100.
    return std::ldexp (static_cast<double> (mantissa), exponent - 16383 - 63);
}

struct Common
{
    std::int16_t channels = 0;
    std::uint32_t frames = 0;
    std::int16_t bits = 0;
    double rate = 0.0;
    // A plain AIFF has no compression field, so this default makes it take the path of
    // uncompressed big-endian integers.
    std::string compression = "NONE";
};

std::optional<Common> readCommon (const ByteSource& bytes, const Chunk& chunk, bool isAifc, std::string& refusal)
{
    std::uint8_t raw[22] {};
    // Channels (2 bytes), frames (4), bits (2) and rate (10) make 18; AIFF-C adds a 4-byte
    // compression type.
    const std::size_t needed = isAifc ? 22 : 18;
    if (chunk.size < needed || ! bytes.readExactly (chunk.body, raw, needed))
    {
        refusal = "has a COMM chunk of " + std::to_string (chunk.size) + " bytes, too short to describe its samples";
        return std::nullopt;
    }
    Common common;
    common.channels = static_cast<std::int16_t> (juce::ByteOrder::bigEndianShort (raw));
    common.frames = juce::ByteOrder::bigEndianInt (raw + 2);
    common.bits = static_cast<std::int16_t> (juce::ByteOrder::bigEndianShort (raw + 6));
    // Whole hertz, as the rate is written to the output.
    common.rate = std::floor (extendedNumber (raw + 8));
    if (isAifc)
        common.compression.assign (reinterpret_cast<const char*> (raw + 18), 4);
    return common;
}

bool decodeSamples (const Common& common, SampleLayout& layout, std::string& refusal)
{
    const auto& type = common.compression;
    const bool isFloat = type == "fl32" || type == "FL32";
    if (type != "NONE" && type != "twos" && type != "sowt" && ! isFloat)
    {
        refusal = "is compressed as '" + printableId (type)
                  + "', which corvid-render cannot decode (it reads uncompressed and "
                    "32-bit floating-point AIFF files)";
        return false;
    }
    // The field is signed, so a stored value of 0x8000 or more is negative and is refused here
    // too.
    if (common.bits < 1 || common.bits > 32 || (isFloat && common.bits != 32))
    {
        refusal = "has " + std::to_string (common.bits) + "-bit " + (isFloat ? "floating-point " : "")
                  + "samples; corvid-render reads 1- to 32-bit integer and 32-bit floating-point samples";
        return false;
    }
    // Samples occupy whole bytes: 12 bits take (12 + 7) / 8 = 2, and 20 bits take 3.
    layout.bytesPerSample = (common.bits + 7) / 8;
    layout.isFloat = isFloat;
    // Of the accepted types only 'sowt' is little-endian.
    layout.isBigEndian = type != "sowt";
    return true;
}
} // namespace

LayoutRead readAiffLayout (const ByteSource& bytes)
{
    char header[12];
    if (! bytes.readExactly (0, header, sizeof (header)) || std::memcmp (header, "FORM", 4) != 0)
        return {};
    const bool isAifc = std::memcmp (header + 8, "AIFC", 4) == 0;
    if (! isAifc && std::memcmp (header + 8, "AIFF", 4) != 0)
        return {};

    // The FORM size is not used: the chunks end where the file does.
    const auto found = findChunks (bytes, sizeof (header), true, { "COMM", "COMM chunk (its sample format)" },
                                   { "SSND", "sound data ('SSND' chunk)" });
    if (! found.refusal.empty())
        return refusedLayout (found.refusal);
    // An empty refusal means both chunks were found, so both optionals can be dereferenced from
    // here on.
    const auto& common = found.format;
    const auto& sound = found.samples;

    std::string refusal;
    const auto fields = readCommon (bytes, *common, isAifc, refusal);
    if (! fields)
        return refusedLayout (refusal);

    // The sound data starts after its offset and block size, and `offset` bytes more.
    std::uint8_t offsetField[4];
    if (sound->size < 8 || ! bytes.readExactly (sound->body, offsetField, 4))
        return refusedLayout ("has an SSND chunk of " + std::to_string (sound->size)
                              + " bytes, too short to hold sound data");
    const auto offset = juce::ByteOrder::bigEndianInt (offsetField);
    // The size is known to be at least 8 here, so the unsigned subtraction cannot wrap. An offset
    // equal to the remainder passes and leaves no sample bytes.
    if (offset > sound->size - 8)
        return refusedLayout ("has an SSND chunk whose offset (" + std::to_string (offset)
                              + " bytes) lies past the chunk's end");

    SampleLayout layout;
    layout.formatName = "AIFF";
    layout.numChannels = fields->channels;
    layout.sampleRate = fields->rate;
    layout.dataStart = sound->body + 8 + offset;
    if (auto shape = whyNotRenderable (layout.numChannels, layout.sampleRate); ! shape.empty())
        return refusedLayout (shape);
    if (! decodeSamples (*fields, layout, refusal))
        return refusedLayout (refusal);
    // The byte count is what the chunk claims, which may exceed what the file holds when it was
    // cut short. A chunk of 108 bytes with offset 20 gives 80 bytes, starting 28 after the body.
    return completedLayout (layout, bytes, fields->frames, sound->size - 8 - offset);
}
} // namespace crvd::render
