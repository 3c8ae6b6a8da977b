/*
 * Returns a 64-bit value as int without a cast, narrowing implicitly.
 */
#include <cstdint>

int narrowing (std::int64_t value);

int narrowing (std::int64_t value) { return value; }
