/*
 * A byte vector with one read/write position, offered through the stream interfaces of the SDK.
 * Reading, writing and seeking all move that shared position, so whoever fills a stream has to
 * rewind it before it is read back.
 */
#include "MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace vst3host
{
using namespace Steinberg;

MemoryStream::MemoryStream (std::vector<std::uint8_t> initialContent, Kind streamKind)
    : bytes (std::move (initialContent)),
      kind (streamKind)
{}

tresult PLUGIN_API MemoryStream::queryInterface (const TUID iid, void** obj)
{
    // Only the interface query differs between the kinds; the size methods themselves work for
    // both.
    if (kind == Kind::unsized && FUnknownPrivate::iidEqual (iid, ISizeableStream::iid))
    {
        *obj = nullptr;
        return kNoInterface;
    }
    return ComObject::queryInterface (iid, obj);
}

tresult PLUGIN_API MemoryStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytes < 0)
        return kInvalidArgument;
    // The position may lie past the end after a seek or a shrink. With 10 bytes and position 12
    // this gives 10 - 10 = 0 instead of wrapping. A short read still succeeds, so the caller
    // learns of it only through numBytesRead.
    const auto available = bytes.size() - std::min (position, bytes.size());
    const auto n = std::min<std::size_t> (available, static_cast<std::size_t> (numBytes));
    if (n > 0)
        std::memcpy (buffer, bytes.data() + position, n);
    position += n;
    if (numBytesRead != nullptr)
        *numBytesRead = static_cast<int32> (n);
    return kResultTrue;
}

tresult PLUGIN_API MemoryStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0)
        return kInvalidArgument;
    const auto n = static_cast<std::size_t> (numBytes);
    // Writing past the end fills the gap with zeros: 10 bytes, position 12 and 4 new bytes make
    // 16, with bytes 10 and 11 zero.
    if (position + n > bytes.size())
        bytes.resize (position + n);
    if (n > 0)
        std::memcpy (bytes.data() + position, buffer, n);
    position += n;
    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;
    return kResultTrue;
}

tresult PLUGIN_API MemoryStream::seek (int64 pos, int32 mode, int64* result)
{
    int64 base = 0;
    if (mode == kIBSeekCur)
        base = static_cast<int64> (position);
    else if (mode == kIBSeekEnd)
        base = static_cast<int64> (bytes.size());
    else if (mode != kIBSeekSet)
        return kInvalidArgument;

    const auto target = base + pos;
    // A target before the start fails without moving the position; one past the end is accepted.
    if (target < 0)
        return kResultFalse;
    position = static_cast<std::size_t> (target);
    if (result != nullptr)
        *result = target;
    return kResultTrue;
}

tresult PLUGIN_API MemoryStream::tell (int64* pos)
{
    if (pos == nullptr)
        return kInvalidArgument;
    *pos = static_cast<int64> (position);
    return kResultTrue;
}

tresult PLUGIN_API MemoryStream::getStreamSize (int64& size)
{
    size = static_cast<int64> (bytes.size());
    return kResultTrue;
}

tresult PLUGIN_API MemoryStream::setStreamSize (int64 size)
{
    if (size < 0)
        return kInvalidArgument;
    bytes.resize (static_cast<std::size_t> (size));
    return kResultTrue;
}
} // namespace vst3host
