/*
 * Narrows a 64-bit value to int implicitly, in a source file.
 */
#include <noisy/Noisy.h>

int narrowedInASource (std::int64_t value) { return value; }
