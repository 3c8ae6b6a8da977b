# cmake -P: with the project's warning settings, a warning in our code fails the build, one target
# made of our code alone or our files in a target that also compiles a third party's; a third
# party's warnings, in a header from a system folder or in a source of its own, do not; and with
# CORVID_WARNINGS_AS_ERRORS off our warning is reported but builds.
#
#   cmake -DCOMPILER=<c++> -DGENERATOR=<generator> -DPROJECT_CMAKE_DIR=<cmake/>
#         -DJUCE_HELPER_TARGETS=<JUCEHelperTargets.cmake> -DWORK=<folder> -P WarningsTest.cmake
set(fixture "${CMAKE_CURRENT_LIST_DIR}/warnings")

set(failures 0)
macro(fail_case message_text)
  message(SEND_ERROR "${message_text}")
  math(EXPR failures "${failures} + 1")
endmacro()

function(configure folder as_errors)
  file(REMOVE_RECURSE "${folder}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${fixture}" -B "${folder}" -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${COMPILER}"
            "-DPROJECT_CMAKE_DIR=${PROJECT_CMAKE_DIR}" "-DJUCE_HELPER_TARGETS=${JUCE_HELPER_TARGETS}"
            "-DCORVID_WARNINGS_AS_ERRORS=${as_errors}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the fixture does not configure:\n${output}")
  endif()
endfunction()

function(build folder target out_result out_output)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${folder}" --target ${target}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

configure("${WORK}/errors" ON)
foreach(prefix IN ITEMS ours beside_theirs)
  # -Wconversion is ours beyond JUCE's set for GCC (Clang's narrowing warning is in JUCE's); -Wshadow
  # is in JUCE's.
  foreach(case IN ITEMS "Narrowing:conversion|shorten-64-to-32" "Shadowing:shadow")
    string(REPLACE ":" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 warning)
    build("${WORK}/errors" ${prefix}_${name} result output)
    if(result EQUAL 0)
      fail_case("${prefix}_${name}: a warning in our code built:\n${output}")
    elseif(NOT output MATCHES "${name}\\.cpp:[0-9]+:[0-9]+: error: [^\n]*-Werror(=|,-W)(${warning})")
      fail_case("${prefix}_${name}: the failed build does not name our file's warning as an error:\n${output}")
    endif()
  endforeach()
  build("${WORK}/errors" ${prefix}_Clean result output)
  if(NOT result EQUAL 0)
    fail_case("${prefix}_Clean: a third party's warnings failed the build:\n${output}")
  elseif(output MATCHES "warning:")
    fail_case("${prefix}_Clean: a third party's warnings were reported:\n${output}")
  endif()
endforeach()

configure("${WORK}/reported" OFF)
build("${WORK}/reported" ours_Narrowing result output)
if(NOT result EQUAL 0 OR NOT output MATCHES "Narrowing\\.cpp:[0-9]+:[0-9]+: warning:")
  fail_case("with CORVID_WARNINGS_AS_ERRORS off, our warning should be reported and build:\n${output}")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} expectation(s) failed")
endif()
