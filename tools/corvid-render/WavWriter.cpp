#include "WavWriter.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace crvd::render
{
namespace
{
// JUCE's header without metadata: RIFF, a JUNK chunk reserved for RF64's ds64, fmt, data.
constexpr std::size_t kHeaderSize = 104;
using Header = std::array<std::uint8_t, kHeaderSize>;

constexpr std::uint16_t kWaveFormatIeeeFloat = 3;

std::uint32_t read16 (const Header& h, std::size_t at) { return static_cast<std::uint32_t> (h[at] | (h[at + 1] << 8)); }
std::uint32_t read32 (const Header& h, std::size_t at) { return read16 (h, at) | (read16 (h, at + 2) << 16); }

void write16 (Header& h, std::size_t at, std::uint32_t value)
{
    h[at] = static_cast<std::uint8_t> (value);
    h[at + 1] = static_cast<std::uint8_t> (value >> 8);
}

void write32 (Header& h, std::size_t at, std::uint32_t value)
{
    write16 (h, at, value & 0xffff);
    write16 (h, at + 2, value >> 16);
}

bool hasTag (const Header& h, std::size_t at, const char* tag) { return std::memcmp (h.data() + at, tag, 4) == 0; }

void writeChunkHeader (Header& h, std::size_t at, const char* tag, std::uint32_t size)
{
    std::memcpy (h.data() + at, tag, 4);
    write32 (h, at + 4, size);
}

// Where JUCE's writer puts things in a float file under 4 GiB.
constexpr std::size_t kJuceJunk = 12, kJuceFormat = 72, kJuceFormatBody = 80, kJuceData = 96;
constexpr std::uint32_t kJuceJunkSize = 52, kPcmFormatSize = 16;
constexpr std::size_t kBlockAlignInFormat = 12;

// Where the completed header puts them: the JUNK chunk shrinks by the 2 bytes of cbSize and the
// 12 of 'fact'. It stays first, where an RF64 rewrite of the header needs its room.
constexpr std::size_t kJunk = 12, kFormat = 58, kFact = 84, kData = 96;
constexpr std::uint32_t kJunkSize = 38, kFormatSize = 18, kFactSize = 4;

bool isJuceFloatHeader (const Header& h)
{
    return hasTag (h, 0, "RIFF") && hasTag (h, 8, "WAVE") && hasTag (h, kJuceJunk, "JUNK")
           && read32 (h, kJuceJunk + 4) == kJuceJunkSize && hasTag (h, kJuceFormat, "fmt ")
           && read32 (h, kJuceFormat + 4) == kPcmFormatSize && read16 (h, kJuceFormatBody) == kWaveFormatIeeeFloat
           && hasTag (h, kJuceData, "data");
}

// Anything but the float header JUCE writes under 4 GiB (an RF64 header already has the
// extensible format chunk) is returned as it is.
Header withCompleteFormatChunk (const Header& juce)
{
    if (! isJuceFloatHeader (juce))
        return juce;

    Header h {};
    std::memcpy (h.data(), juce.data(), kJunk); // RIFF, its size (the file's length is unchanged), WAVE
    writeChunkHeader (h, kJunk, "JUNK", kJunkSize);

    writeChunkHeader (h, kFormat, "fmt ", kFormatSize);
    std::memcpy (h.data() + kFormat + 8, juce.data() + kJuceFormatBody, kPcmFormatSize);
    write16 (h, kFormat + 8 + kPcmFormatSize, 0); // cbSize: IEEE float has no further fields

    const auto dataSize = read32 (juce, kJuceData + 4);
    const auto blockAlign = read16 (juce, kJuceFormatBody + kBlockAlignInFormat);
    writeChunkHeader (h, kFact, "fact", kFactSize);
    write32 (h, kFact + 8, blockAlign == 0 ? 0 : dataSize / blockAlign); // frames

    std::memcpy (h.data() + kData, juce.data() + kJuceData, 8);
    return h;
}

// Holds back the header JUCE's writer writes (first provisional, finally complete) until all of
// it is there, then passes it on completed; everything after it goes straight through.
class CompletedHeaderStream final : public juce::OutputStream
{
public:
    explicit CompletedHeaderStream (std::unique_ptr<juce::OutputStream> destination) : inner (std::move (destination))
    {}

    void flush() override { inner->flush(); }

    bool setPosition (juce::int64 newPosition) override
    {
        // Into the header, the move is made when the header is passed on.
        if (newPosition < static_cast<juce::int64> (kHeaderSize) || inner->setPosition (newPosition))
        {
            position = newPosition;
            return true;
        }
        return false;
    }

    juce::int64 getPosition() override { return position; }

    bool write (const void* data, size_t numBytes) override
    {
        const auto* bytes = static_cast<const std::uint8_t*> (data);
        if (position < static_cast<juce::int64> (kHeaderSize))
        {
            const auto inHeader = std::min (numBytes, kHeaderSize - static_cast<std::size_t> (position));
            std::memcpy (header.data() + position, bytes, inHeader);
            position += static_cast<juce::int64> (inHeader);
            bytes += inHeader;
            numBytes -= inHeader;
            if (position == static_cast<juce::int64> (kHeaderSize))
            {
                const auto completed = withCompleteFormatChunk (header);
                if ((inner->getPosition() != 0 && ! inner->setPosition (0))
                    || ! inner->write (completed.data(), kHeaderSize))
                    return false;
            }
        }

        if (numBytes == 0)
            return true;
        if (inner->getPosition() != position && ! inner->setPosition (position))
            return false;
        position += static_cast<juce::int64> (numBytes);
        return inner->write (bytes, numBytes);
    }

private:
    std::unique_ptr<juce::OutputStream> inner;
    Header header {};
    juce::int64 position = 0;
};
} // namespace

std::unique_ptr<juce::AudioFormatWriter> createWavWriter (std::unique_ptr<juce::OutputStream> stream, double sampleRate,
                                                          int numChannels, int bitDepth)
{
    if (bitDepth == 32)
        stream = std::make_unique<CompletedHeaderStream> (std::move (stream));

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, static_cast<unsigned int> (numChannels), bitDepth, {}, 0));
    if (writer != nullptr)
        stream.release(); // now owned by the writer
    return writer;
}
} // namespace crvd::render
