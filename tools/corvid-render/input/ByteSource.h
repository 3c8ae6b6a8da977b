#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace crvd::render
{
// Random access to the bytes of an input: a file, or a buffer in the tests and the fuzz target.
// Every header field is checked against size() before anything is read at the offset it names.
class ByteSource
{
public:
    virtual ~ByteSource() = default;

    virtual std::uint64_t size() const = 0;

    // Copies up to `count` bytes from `offset`; fewer at the end of the bytes or on a read error.
    virtual std::size_t readAt (std::uint64_t offset, void* into, std::size_t count) const = 0;

    bool readExactly (std::uint64_t offset, void* into, std::size_t count) const
    {
        return readAt (offset, into, count) == count;
    }
};

// Bytes held elsewhere, which must outlive this.
class MemoryBytes final : public ByteSource
{
public:
    explicit MemoryBytes (std::string_view heldBytes) : bytes (heldBytes) {}

    std::uint64_t size() const override { return bytes.size(); }
    std::size_t readAt (std::uint64_t offset, void* into, std::size_t count) const override;

private:
    std::string_view bytes;
};
} // namespace crvd::render
