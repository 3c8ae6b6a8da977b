#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// WAV and AIFF files built byte by byte, chunk by chunk, for headers that no writer would produce.
namespace chunked
{
std::string littleEndian (std::uint64_t value, int bytes);
std::string bigEndian (std::uint64_t value, int bytes);

struct ChunkOptions
{
    std::optional<std::uint32_t> declaredSize; // the size field, when not the body's size
    bool padded = true;                        // an odd body followed by its pad byte
};

std::string riffChunk (std::string_view id, std::string_view body, ChunkOptions options = {});
std::string iffChunk (std::string_view id, std::string_view body, ChunkOptions options = {});

// "RIFF", the size of what follows (or `declaredSize`), "WAVE" and the chunks; "RF64" for `form64`.
std::string riffFile (const std::vector<std::string>& chunks, std::optional<std::uint32_t> declaredSize = {},
                      bool form64 = false);
// "FORM", its size, "AIFF" or "AIFC", and the chunks.
std::string formFile (const std::vector<std::string>& chunks, std::string_view type = "AIFF");

struct WavFormat
{
    // The block is channels times whole bytes per sample, and the bytes per second rate times the
    // block, unless given.
    WavFormat (std::uint16_t formatTag = 1, std::uint16_t numChannels = 2, std::uint32_t sampleRate = 48000,
               std::uint16_t bitsPerSample = 16, std::optional<std::uint16_t> block = {},
               std::optional<std::uint32_t> perSecond = {})
        : tag (formatTag),
          channels (numChannels),
          rate (sampleRate),
          bits (bitsPerSample),
          blockAlign (block),
          bytesPerSecond (perSecond)
    {}

    std::uint16_t tag; // 1: PCM
    std::uint16_t channels;
    std::uint32_t rate;
    std::uint16_t bits;
    std::optional<std::uint16_t> blockAlign;
    std::optional<std::uint32_t> bytesPerSecond;
};

std::string fmtChunk (const WavFormat& format);
// WAVE_FORMAT_EXTENSIBLE whose sub-format has `format.tag`, in 24 more bytes.
std::string extensibleFmtChunk (const WavFormat& format);

struct AiffCommon
{
    AiffCommon (std::int16_t numChannels, std::uint32_t numFrames, std::int16_t bitsPerSample, double sampleRate,
                std::string compressionType = {})
        : channels (numChannels),
          frames (numFrames),
          bits (bitsPerSample),
          rate (sampleRate),
          compression (std::move (compressionType))
    {}

    std::int16_t channels;
    std::uint32_t frames;
    std::int16_t bits;
    double rate;
    std::string compression; // AIFF-C only: "NONE", "sowt", "fl32"...
};

std::string commChunk (const AiffCommon& common);
std::string ssndChunk (std::string_view samples);

// Noise-like 16-bit samples of `channels` interleaved channels, the same on every machine.
std::string pcm16Samples (int channels, int frames, bool bigEndian, std::uint32_t seed = 1);
} // namespace chunked
