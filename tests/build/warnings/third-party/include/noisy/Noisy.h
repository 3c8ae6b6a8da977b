/*
 * Narrows 64 bits to int implicitly, inside whichever source includes it.
 */
#pragma once

#include <cstdint>

inline int narrowedInAHeader (std::int64_t value) { return value; }
