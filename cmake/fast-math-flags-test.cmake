# cmake -P: corvid_fast_math_flags_in finds every flag that licenses fast-math, and nothing else.
include("${CMAKE_CURRENT_LIST_DIR}/fast-math-flags.cmake")

# flag string | the words it must report, ";"-separated as a list
set(cases
  "-ffast-math|-ffast-math"
  "-O2 -Ofast -g|-Ofast"
  "-march=x86-64-v3 -funsafe-math-optimizations|-funsafe-math-optimizations"
  "/O2 /fp:fast|/fp:fast"
  "-O3 -ffast-math -DNDEBUG -Ofast|-ffast-math,-Ofast"
  "|"
  "-O3 -march=x86-64-v3 -ffp-contract=fast|"
  "-fno-fast-math -O2|"
  "-DCORVID_NOTE=-ffast-math-is-refused -Ofast2|"
  "-fno-unsafe-math-optimizations /fp:precise|")

set(failures 0)
foreach(case IN LISTS cases)
  string(FIND "${case}" "|" bar)
  string(SUBSTRING "${case}" 0 ${bar} flags)
  math(EXPR expected_at "${bar} + 1")
  string(SUBSTRING "${case}" ${expected_at} -1 expected)
  string(REPLACE "," ";" expected "${expected}")
  corvid_fast_math_flags_in("${flags}" found)
  if(NOT "${found}" STREQUAL "${expected}")
    message(SEND_ERROR "flags '${flags}': found '${found}', expected '${expected}'")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) failed")
endif()
