#pragma once

// Inlined whatever the compiler's own judgement: the chains' per-sample steps keep their state in
// registers only when they are inlined into the loop that runs them. GCC and Clang, the compilers
// of every platform the engine is built for, take the attribute; JUCE's forcedinline is the same
// but would bring all of juce_core with it.
#define CRVD_FORCE_INLINE __attribute__ ((always_inline)) inline
