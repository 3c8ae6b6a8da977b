# Line and function coverage with GCC's gcov instrumentation, for `make coverage` in a build folder
# of its own (tools/coverage/run-coverage.sh). The whole build is instrumented, as the sanitizer
# builds are; the report keeps our own files only. Counters are updated atomically: the tests run
# audio, message and worker threads at once. Our code is compiled at -O0, so that each line keeps
# code of its own to count. That changes no float result: x86-64 rounds every float operation the
# same at any level, and the float rules (float-semantics.cmake) stay on every target; the
# bit-for-bit tests and reference renders run in this build too.
option(CORVID_COVERAGE "Instrument the whole build for gcov line and function coverage (GCC)" OFF)

# GCC makes an instrumented exec write the process's counters first. A forked child that execs as
# another user, or under a small file size limit, then reports that it cannot open them on the
# program's stderr, or is killed by SIGXFSZ before the program starts: such a target is left
# uninstrumented.
function(corvid_leave_uninstrumented target)
  if(CORVID_COVERAGE)
    target_compile_options(${target} PRIVATE -fno-profile-arcs -fno-test-coverage)
  endif()
endfunction()

if(NOT CORVID_COVERAGE)
  return()
endif()

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  message(FATAL_ERROR "CORVID_COVERAGE needs GCC (gcov), not ${CMAKE_CXX_COMPILER_ID}")
endif()
if(CORVID_SANITIZER)
  message(FATAL_ERROR "CORVID_COVERAGE and CORVID_SANITIZER each need a build folder of their own")
endif()

add_compile_options(-fprofile-arcs -ftest-coverage -fprofile-update=atomic -fprofile-abs-path -O0)
add_link_options(--coverage)
