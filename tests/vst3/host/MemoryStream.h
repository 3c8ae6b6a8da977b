#pragma once

#include "ComObject.h"

#include <pluginterfaces/base/ibstream.h>

#include <cstdint>
#include <vector>

namespace vst3host
{
// The stream a host hands to getState and setState. Hosts differ in whether their streams
// report a size; `Kind::unsized` behaves like those that do not, so both of the plug-in's read
// paths can be exercised.
class MemoryStream final : public ComObject<Steinberg::IBStream, Steinberg::ISizeableStream>
{
public:
    enum class Kind
    {
        sized,
        unsized
    };

    explicit MemoryStream (std::vector<std::uint8_t> initialContent = {}, Kind kind = Kind::sized);

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes,
                                         Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override;

    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override;
    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64 size) override;

    const std::vector<std::uint8_t>& content() const { return bytes; }

private:
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;
    Kind kind;
};
} // namespace vst3host
