#pragma once

#include "source/processor/stages/StageValues.h"

namespace crvd
{
// The hiss added to a sample, for a float or a register of lanes: noise may not push an in-range
// sample beyond full scale; a sample already beyond keeps its excess.
template <typename Value>
inline Value addNoise (Value y, Value n) noexcept
{
    using Values = StageValues<Value>;
    const Value s = y + n;
    return Values::ifWithin (y, -1.0f, 1.0f, Values::limited (s, -1.0f, 1.0f), s);
}
} // namespace crvd
