# How the build patches JUCE, on a small modules tree of its own: a patch reaches a copy of the
# module it touches and nothing else, the system's files stay as they were, and a patch that does
# not apply stops the configure naming it.
#   cmake -DPROJECT_ROOT=<source> -DWORK=<scratch folder> -P juce-patching-test.cmake
# A failed check ends the script with an error, which fails the test.
cmake_minimum_required(VERSION 3.22)
include("${PROJECT_ROOT}/cmake/juce-patching.cmake")

function(expect condition_text)
  if(NOT (${ARGN}))
    message(FATAL_ERROR "expected: ${condition_text}")
  endif()
endfunction()

# Compared byte for byte (file(READ) as text would drop the carriage returns).
function(expect_file_bytes what path expected)
  file(READ "${path}" actual HEX)
  string(HEX "${expected}" expected_hex)
  if(NOT actual STREQUAL expected_hex)
    message(FATAL_ERROR "expected ${what}: bytes ${expected_hex}, got ${actual}")
  endif()
endfunction()

# In a child process, so that the configure's fatal error can be observed.
if(DEFINED FIRST_PATCH)
  corvid_prepare_patched_modules("${SYSTEM}" "${FIRST_PATCH};${SECOND_PATCH}" "${WORK}/child" root)
  return()
endif()

file(REMOVE_RECURSE "${WORK}")
set(system "${WORK}/system")
file(MAKE_DIRECTORY "${system}/juce_alpha" "${system}/juce_beta")
# CRLF, as JUCE's own sources are.
file(WRITE "${system}/juce_alpha/alpha.cpp" "int a = 1;\r\nint b = 2;\r\n")
file(WRITE "${system}/juce_beta/beta.h" "#pragma once\r\n")

set(good "${WORK}/0001-good.patch")
file(WRITE "${good}" "What it fixes, why, and which test proves it.\n\n--- a/juce_alpha/alpha.cpp\n+++ b/juce_alpha/alpha.cpp\n@@ -1,2 +1,2 @@\n int a = 1;\r\n-int b = 2;\r\n+int b = 3;\r\n")
set(stale "${WORK}/0002-stale.patch")
file(WRITE "${stale}" "A mend this JUCE no longer needs.\n\n--- a/juce_beta/beta.h\n+++ b/juce_beta/beta.h\n@@ -1 +1 @@\n-#pragma twice\r\n+#pragma once\r\n")

corvid_modules_patched_by("${good}" modules)
expect("the good patch touches juce_alpha only" modules STREQUAL "juce_alpha")

corvid_prepare_patched_modules("${system}" "${good}" "${WORK}/build" root)
expect_file_bytes("the copy to carry the patch" "${root}/juce_alpha/alpha.cpp" "int a = 1;\r\nint b = 3;\r\n")
expect_file_bytes("the system's file untouched" "${system}/juce_alpha/alpha.cpp" "int a = 1;\r\nint b = 2;\r\n")
expect("juce_alpha is a copy" NOT IS_SYMLINK "${root}/juce_alpha")
expect("juce_beta is linked as it stands" IS_SYMLINK "${root}/juce_beta")
expect("juce_beta's header is seen through the link" EXISTS "${root}/juce_beta/beta.h")

# The same patches again: the tree is kept as it is (a reconfigure does not copy anew).
file(WRITE "${root}/juce_alpha/marker" "")
corvid_prepare_patched_modules("${system}" "${good}" "${WORK}/build" root)
expect("an unchanged set of patches keeps the tree" EXISTS "${root}/juce_alpha/marker")

# A changed patch set rebuilds it, in a folder of its own: every module's sources get new paths, so
# that nothing compiled from the old set is taken for up to date.
set(previous_root "${root}")
file(APPEND "${good}" "\n")
corvid_prepare_patched_modules("${system}" "${good}" "${WORK}/build" root)
expect("a changed patch rebuilds the tree" NOT EXISTS "${root}/juce_alpha/marker")
expect("a changed patch set gets a folder of its own" NOT root STREQUAL previous_root)
expect("the old set's folder is gone" NOT EXISTS "${previous_root}")

execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DPROJECT_ROOT=${PROJECT_ROOT}" "-DWORK=${WORK}" "-DSYSTEM=${system}"
          "-DFIRST_PATCH=${good}" "-DSECOND_PATCH=${stale}" -P "${CMAKE_CURRENT_LIST_FILE}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
expect("a patch that does not apply stops the configure" NOT result EQUAL 0)
expect("the error to name the patch, not: ${output}" output MATCHES "JUCE patch 0002-stale.patch does not apply")
expect_file_bytes("the system's file untouched by a failed patch" "${system}/juce_beta/beta.h" "#pragma once\r\n")

file(REMOVE_RECURSE "${WORK}")
message(STATUS "JUCE patching: all checks passed")
