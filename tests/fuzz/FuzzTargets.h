#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzztargets
{
// One entry point per fuzz target, in the shape libFuzzer calls (bytes in, 0 back). Each is built
// into a libFuzzer executable of its own (make fuzz) and into the regression suite, which replays
// the committed corpus and every input that once broke a target.
int hardenedJson (const std::uint8_t* data, std::size_t size);
int versionFeed (const std::uint8_t* data, std::size_t size);
int webUrl (const std::uint8_t* data, std::size_t size);
int semanticVersion (const std::uint8_t* data, std::size_t size);
int processorState (const std::uint8_t* data, std::size_t size);
int componentState (const std::uint8_t* data, std::size_t size);
int renderInput (const std::uint8_t* data, std::size_t size);

inline std::string_view asText (const std::uint8_t* data, std::size_t size)
{
    return { reinterpret_cast<const char*> (data), size };
}
} // namespace fuzztargets
