/*
 * Turns planar float channels into an interleaved WAV file and back. The writer builds the whole
 * file in memory, a fixed 44-byte header and then the samples, and writes it in one go. The reader
 * loads the whole file, walks its chunks and returns at the first data chunk, so the format chunk
 * has to come before it. Numbers are put together byte by byte, lowest first, whatever the
 * machine's own byte order.
 */
#include "WavFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace lv2test
{
namespace
{
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

void put16 (std::vector<unsigned char>& out, std::uint32_t v)
{
    out.push_back (static_cast<unsigned char> (v & 0xFF));
    out.push_back (static_cast<unsigned char> ((v >> 8) & 0xFF));
}

void put32 (std::vector<unsigned char>& out, std::uint32_t v)
{
    put16 (out, v & 0xFFFF);
    put16 (out, v >> 16);
}

void putTag (std::vector<unsigned char>& out, const char* tag) { out.insert (out.end(), tag, tag + 4); }

std::uint32_t get16 (const unsigned char* p) { return static_cast<std::uint32_t> (p[0] | (p[1] << 8)); }
std::uint32_t get32 (const unsigned char* p) { return get16 (p) | (get16 (p + 2) << 16); }
} // namespace

// Each channel must hold at least as many samples as the first, which alone sets the frame count.
// With no channels the file has a header and no samples.
bool writeFloatWav (const std::string& path, double sampleRate, const lv2host::Signal& channels)
{
    const auto numChannels = static_cast<std::uint32_t> (channels.size());
    const auto numFrames = channels.empty() ? std::uint32_t { 0 } : static_cast<std::uint32_t> (channels[0].size());
    const auto rate = static_cast<std::uint32_t> (sampleRate);
    const auto dataBytes = numFrames * numChannels * 4;

    std::vector<unsigned char> out;
    putTag (out, "RIFF");
    // Counts what follows this field, not the 8 bytes up to its end. Two channels of 64 frames
    // have 512 data bytes, so this is 548 and the file is 556 bytes long.
    put32 (out, 4 + 8 + 16 + 8 + dataBytes);
    putTag (out, "WAVE");
    putTag (out, "fmt ");
    put32 (out, 16);
    put16 (out, kFormatFloat);
    put16 (out, numChannels);
    put32 (out, rate);
    put32 (out, rate * numChannels * 4);
    put16 (out, numChannels * 4);
    put16 (out, 32);
    putTag (out, "data");
    put32 (out, dataBytes);
    for (std::uint32_t k = 0; k < numFrames; ++k)
    {
        for (const auto& channel : channels)
        {
            std::uint32_t bits;
            // Copies the bit pattern instead of converting the value, so NaN payloads and signed
            // zeros survive too.
            std::memcpy (&bits, &channel[k], 4);
            put32 (out, bits);
        }
    }

    std::ofstream file (path, std::ios::binary | std::ios::trunc);
    file.write (reinterpret_cast<const char*> (out.data()), static_cast<std::streamsize> (out.size()));
    return static_cast<bool> (file);
}

std::optional<WavAudio> readFloatWav (const std::string& path)
{
    std::ifstream file (path, std::ios::binary);
    const std::vector<unsigned char> bytes ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp (bytes.data(), "RIFF", 4) != 0
        || std::memcmp (bytes.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;

    WavAudio audio;
    std::uint32_t numChannels = 0;
    bool isFloat32 = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();)
    {
        const unsigned char* chunk = bytes.data() + at;
        const std::size_t size = get32 (chunk + 4);
        // A chunk that claims more bytes than the file has left ends the read, so the code below
        // can index the body up to its size.
        if (at + 8 + size > bytes.size())
            return std::nullopt;
        const unsigned char* body = chunk + 8;

        if (std::memcmp (chunk, "fmt ", 4) == 0 && size >= 16)
        {
            auto format = get16 (body);
            if (format == kFormatExtensible && size >= 40)
                format = get16 (body + 24); // the sub-format's first two bytes
            numChannels = get16 (body + 2);
            audio.sampleRate = get32 (body + 4);
            isFloat32 = format == kFormatFloat && get16 (body + 14) == 32;
        }
        else if (std::memcmp (chunk, "data", 4) == 0)
        {
            // Also catches a data chunk met before any format chunk, since both variables still
            // hold their starting values then.
            if (! isFloat32 || numChannels == 0)
                return std::nullopt;
            // Rounds down, so an incomplete last frame is dropped: 20 bytes of stereo make 2
            // frames.
            const std::size_t numFrames = size / (4 * numChannels);
            audio.channels.assign (numChannels, std::vector<float> (numFrames));
            for (std::size_t k = 0; k < numFrames; ++k)
            {
                for (std::uint32_t c = 0; c < numChannels; ++c)
                {
                    // Samples are interleaved by frame: in stereo, frame 3 of channel 1 is sample
                    // 7, at byte 28.
                    const std::uint32_t bits = get32 (body + 4 * (k * numChannels + c));
                    std::memcpy (&audio.channels[c][k], &bits, 4);
                }
            }
            return audio;
        }
        at += 8 + size + (size & 1); // chunks are padded to even lengths
    }
    return std::nullopt;
}
} // namespace lv2test
