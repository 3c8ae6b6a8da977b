#pragma once

#include "ByteSource.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace crvd::render
{
// One chunk of a RIFF or IFF file: its id, where its contents start and the size its header gives.
struct Chunk
{
    std::string id;
    std::uint64_t start = 0; // of the chunk's header
    std::uint64_t body = 0;
    std::uint64_t size = 0;
    std::uint64_t bytesLeft = 0; // after its header, to the end of the file

    bool runsPastEnd() const { return size > bytesLeft; }
};

// Visits the chunks from `start` on, in order, until `visit` returns false or the file ends. The
// visitor may correct `size` (RF64's data chunk). A chunk that runs past the end of the file is
// the last one visited: nothing after it can be found. An odd-sized chunk is followed by a pad
// byte; a writer that left it out is recognised where the chunk that follows is sound only
// without it.
void walkChunks (const ByteSource& bytes, std::uint64_t start, bool bigEndian,
                 const std::function<bool (Chunk&)>& visit);

// A chunk id or compression type as a message shows it: bytes outside printable ASCII as '?'.
std::string printableId (std::string id);

struct SoughtChunk
{
    const char* id;
    const char* what; // "format chunk ('fmt ')", for the refusal when it cannot be found
};

struct FoundChunks
{
    std::optional<Chunk> format, samples;
    std::string refusal; // why they were not both found, empty when they were
};

// Walks the chunks from `start` until the first of each is found. The format chunk must lie inside
// the file; the sample chunk may run past its end (a file cut short). `wideSampleSize` stands for
// a sample chunk size of 0xffffffff (RF64's, whose real size does not fit 32 bits).
FoundChunks findChunks (const ByteSource& bytes, std::uint64_t start, bool bigEndian, SoughtChunk format,
                        SoughtChunk samples, std::optional<std::uint64_t> wideSampleSize = {});
} // namespace crvd::render
