#pragma once

#include <vector>

namespace crvd::plots
{
enum class DrumSound
{
    kick,
    snare,
    ghostNote
};

struct DrumHit
{
    double timeSeconds;
    DrumSound sound;
};

// A short bar that shows each rule of the envelope: a hit after silence, a hit while the envelope
// is still falling, a hit after a quiet spell, and a ghost note below the default threshold.
std::vector<DrumHit> demonstrationHits();

// The hits synthesised at the sample rate: a kick (falling pitch), a snare (tone and noise) and a
// ghost note (a quiet snare). Deterministic, so the pictures only change when the engine does.
std::vector<float> synthesiseDrums (const std::vector<DrumHit>& hits, double lengthSeconds, double sampleRate);
} // namespace crvd::plots
