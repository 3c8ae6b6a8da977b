/*
 * Narrows nothing itself; the implicit conversion happens inside the included header.
 */
#include <noisy/Noisy.h>

int clean (std::int64_t value);

int clean (std::int64_t value) { return narrowedInAHeader (value); }
