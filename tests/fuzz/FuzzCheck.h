#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzztargets
{
// A property every input must keep. A broken one ends the process like a crash, so libFuzzer keeps
// the input as an artefact and a replay of it fails the regression suite.
inline void require (bool holds, const char* property)
{
    if (! holds)
    {
        std::fprintf (stderr, "fuzz property broken: %s\n", property);
        std::abort();
    }
}
} // namespace fuzztargets
