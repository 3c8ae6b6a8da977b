#pragma once

#include "lv2/host/Lv2Instance.h"

#include <optional>
#include <string>

namespace lv2test
{
struct WavAudio
{
    double sampleRate = 0.0;
    lv2host::Signal channels;
};

// 32-bit float WAV files, so samples pass through a file unchanged. The reader takes plain and
// extensible format headers and skips chunks it does not know, as files from other writers have.
bool writeFloatWav (const std::string& path, double sampleRate, const lv2host::Signal& channels);
std::optional<WavAudio> readFloatWav (const std::string& path);
} // namespace lv2test
