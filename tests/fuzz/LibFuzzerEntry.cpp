// The libFuzzer entry of one fuzz executable; the build names the target it calls.
#include "FuzzTargets.h"

#ifndef CORVID_FUZZ_TARGET
#error "The build names the target function as CORVID_FUZZ_TARGET"
#endif

// libFuzzer calls it by this name and ships no header that declares it.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    return fuzztargets::CORVID_FUZZ_TARGET (data, size);
}
