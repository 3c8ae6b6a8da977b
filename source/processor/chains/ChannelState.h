#pragma once

#include "source/processor/math/FloatSemantics.h"
#include "source/processor/stages/envelope/EnvelopeFollower.h"
#include "source/processor/stages/filter/LowShelf.h"
#include "source/processor/stages/filter/LowpassSection.h"

namespace crvd
{
// Everything one channel slot of the chain remembers between samples.
struct ChannelState
{
    LowpassSection section1;
    LowpassSection section2;
    LowShelf shelf;
    EnvelopeFollower follower;
    float sampleRate = 44100.0f;
    float cachedCutoff = -1.0f;
    float cachedResonance = -1.0f;
};
} // namespace crvd
