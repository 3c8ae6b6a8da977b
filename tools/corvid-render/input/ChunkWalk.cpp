/*
 * Steps through the chunks of a RIFF or IFF file by their headers and picks out the format and
 * sample chunks. The walk decodes each header, lets a visitor inspect or correct the chunk, and
 * moves on by the size as the visitor left it. The search is such a visitor: it keeps the first
 * usable chunk of each kind, and remembers one that overruns the file to explain a failure.
 */
#include "ChunkWalk.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>

namespace crvd::render
{
namespace
{
constexpr std::uint64_t kHeaderSize = 8;

struct Header
{
    std::array<char, 4> id {};
    std::uint64_t size = 0;
};

bool readHeader (const ByteSource& bytes, std::uint64_t at, bool bigEndian, Header& header)
{
    char raw[kHeaderSize];
    // The position is compared first, because the unsigned subtraction would wrap for one past the
    // end.
    if (at > bytes.size() || bytes.size() - at < kHeaderSize || ! bytes.readExactly (at, raw, kHeaderSize))
        return false;
    std::copy (raw, raw + 4, header.id.begin());
    header.size = bigEndian ? juce::ByteOrder::bigEndianInt (raw + 4) : juce::ByteOrder::littleEndianInt (raw + 4);
    return true;
}

// Bytes from 0x80 up fail whether char is signed (below 0x20) or unsigned (above 0x7e).
bool isPrintable (char c) { return c >= 0x20 && c <= 0x7e; }

bool isPrintableId (const std::array<char, 4>& id) { return std::all_of (id.begin(), id.end(), isPrintable); }

// A chunk header that could be real: a printable id and a size that fits the file.
bool isSoundChunkAt (const ByteSource& bytes, std::uint64_t at, bool bigEndian)
{
    Header header;
    return readHeader (bytes, at, bigEndian, header) && isPrintableId (header.id)
           && header.size <= bytes.size() - at - kHeaderSize;
}
} // namespace

void walkChunks (const ByteSource& bytes, std::uint64_t start, bool bigEndian,
                 const std::function<bool (Chunk&)>& visit)
{
    Header header;
    for (auto at = start; readHeader (bytes, at, bigEndian, header);)
    {
        Chunk chunk;
        chunk.id.assign (header.id.begin(), header.id.end());
        chunk.start = at;
        chunk.body = at + kHeaderSize;
        chunk.size = header.size;
        chunk.bytesLeft = bytes.size() - chunk.body;
        // The overrun test comes after the visit, so a corrected size is the one that counts. Past
        // this point the chunk fits the file, so its end lies within it.
        if (! visit (chunk) || chunk.runsPastEnd())
            return;

        const auto end = chunk.body + chunk.size;
        at = end;
        // The padded position wins unless it is unsound and the unpadded one is sound. After an
        // odd chunk ending at 25, the next header is taken at 26 if both or neither look real, and
        // at 25 only if that alone does.
        if ((chunk.size & 1) != 0)
            at = ! isSoundChunkAt (bytes, end + 1, bigEndian) && isSoundChunkAt (bytes, end, bigEndian) ? end : end + 1;
    }
}

std::string printableId (std::string id)
{
    std::replace_if (
        id.begin(), id.end(), [] (char c) { return ! isPrintable (c); }, '?');
    return id;
}

FoundChunks findChunks (const ByteSource& bytes, std::uint64_t start, bool bigEndian, SoughtChunk format,
                        SoughtChunk samples, std::optional<std::uint64_t> wideSampleSize)
{
    FoundChunks found;
    std::optional<Chunk> pastEnd;
    walkChunks (bytes, start, bigEndian,
                [&] (Chunk& chunk)
                {
                    if (chunk.id == samples.id && ! found.samples)
                    {
                        if (wideSampleSize && chunk.size == 0xffffffff)
                            chunk.size = *wideSampleSize;
                        // Taken even when it overruns the file, unlike the format chunk below,
                        // whose fields must all be present.
                        found.samples = chunk;
                    }
                    else if (chunk.id == format.id && ! found.format && ! chunk.runsPastEnd())
                        found.format = chunk;
                    else if (chunk.runsPastEnd())
                        pastEnd = chunk;
                    return ! (found.format && found.samples);
                });
    if (found.format && found.samples)
        return found;

    // When both are missing, the format chunk is the one named.
    const std::string missing = ! found.format ? format.what : samples.what;
    if (! pastEnd)
        found.refusal = "has no " + missing;
    else
        found.refusal = "has a chunk '" + printableId (pastEnd->id) + "' at byte " + std::to_string (pastEnd->start)
                        + " that claims " + std::to_string (pastEnd->size) + " bytes, more than the "
                        + std::to_string (pastEnd->bytesLeft) + " left in the file, so its " + missing
                        + " cannot be found";
    return found;
}
} // namespace crvd::render
