#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace crvd::render
{
// The one way the renderer makes a WAV writer, for files, devices and FIFOs alike and for the
// header precomputed for the latter, so that every way of writing gives the same bytes.
//
// JUCE's writer gives a mono or stereo float file the 16-byte format chunk of PCM: no cbSize and
// no 'fact' chunk, which the WAVE rules ask of every non-PCM format and which readers such as sox
// warn about. Its header is completed on the way out, within the same 104 bytes, so that the
// samples stay where the writer puts them. PCM headers pass unchanged.
//
// Null when JUCE has no writer for the format; `stream` is deleted then, otherwise owned by the
// writer.
std::unique_ptr<juce::AudioFormatWriter> createWavWriter (std::unique_ptr<juce::OutputStream> stream, double sampleRate,
                                                          int numChannels, int bitDepth);
} // namespace crvd::render
