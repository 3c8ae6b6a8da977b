# cmake -P: the compile-alone check fails a source that reaches the product's headers by the
# root's path, though the same source compiles with the root in reach, and passes a source that
# reaches only the framework.
#
#   cmake -DCOMPILER=<c++> -DSOURCE_ROOT=<tree> -DSTAGE_DIR=<folder> -P FrameworkCompilesAloneTest.cmake
set(fixture "${CMAKE_CURRENT_LIST_DIR}/fixture/compiles")
set(check "${CMAKE_CURRENT_LIST_DIR}/FrameworkCompilesAlone.cmake")

set(failures 0)
macro(fail_case message_text)
  message(SEND_ERROR "${message_text}")
  math(EXPR failures "${failures} + 1")
endmacro()

function(run_check folder excluded out_result out_output)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" "-DFRAMEWORK_DIR=${fixture}" "-DFOLDERS=${folder}" "-DSTAGE_DIR=${STAGE_DIR}"
            "-DCOMPILER=${COMPILER}" "-DINCLUDES=${SOURCE_ROOT}" "-DPRODUCT_INCLUDES=${excluded}" -P "${check}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

run_check(reaches "${SOURCE_ROOT}" result output)
if(result EQUAL 0)
  fail_case("the check passed sources that include the product's headers:\n${output}")
else()
  if(NOT output MATCHES "framework/reaches/ByRootPath.cpp does not compile without the product")
    fail_case("the failed run does not name the source:\n${output}")
  endif()
endif()

# With the root in reach the root's path resolves: the failure above is the product being out of reach.
execute_process(COMMAND "${COMPILER}" -fsyntax-only "-I${SOURCE_ROOT}" "${fixture}/reaches/ByRootPath.cpp"
                RESULT_VARIABLE result ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  fail_case("the fixture does not compile even with the root in reach:\n${output}")
endif()

run_check(clean "${SOURCE_ROOT}" result output)
if(NOT result EQUAL 0)
  fail_case("the check failed a source that reaches only the framework:\n${output}")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} expectation(s) failed")
endif()
