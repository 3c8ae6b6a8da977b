#pragma once

#include <pluginterfaces/vst/vsttypes.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace vst3host
{
// VST3 passes text as zero-terminated UTF-16 (String128); tests compare it as UTF-8.
std::string toUtf8 (const Steinberg::Vst::TChar* text, std::size_t maxLength = 128);

// Copies into a String128, truncating and always terminating.
void copyToString128 (std::u16string_view text, Steinberg::Vst::String128 destination);
} // namespace vst3host
