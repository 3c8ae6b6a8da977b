# cmake -P: a library made by cmake/framework-library.cmake fails to build a framework source that
# includes the product's headers by the root's path, though the same source builds with the root on
# its include path, and builds one that reaches only the framework; FrameworkLibrary.cmake fails an
# include path holding the tree's root and passes the library's own.
#
#   cmake -DCOMPILER=<c++> -DGENERATOR=<generator> -DPROJECT_CMAKE_DIR=<cmake/> -DWORK=<folder>
#         -P FrameworkLibraryTest.cmake
include("${CMAKE_CURRENT_LIST_DIR}/FrameworkLibrary.cmake")
set(fixture "${CMAKE_CURRENT_LIST_DIR}/fixture/library")

set(failures 0)
macro(fail_case message_text)
  message(SEND_ERROR "${message_text}")
  math(EXPR failures "${failures} + 1")
endmacro()

file(REMOVE_RECURSE "${WORK}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${fixture}" -B "${WORK}" -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${COMPILER}"
          "-DPROJECT_CMAKE_DIR=${PROJECT_CMAKE_DIR}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the fixture does not configure:\n${output}")
endif()

function(build target out_result out_output)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}" --target ${target}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

build(reaching_framework result output)
if(result EQUAL 0)
  fail_case("a framework source that includes source/ built:\n${output}")
elseif(NOT output MATCHES "UsesTheProduct\\.cpp" OR NOT output MATCHES "source/processor/ParameterIds\\.h")
  fail_case("the failed build does not name the source and the header it could not find:\n${output}")
endif()

# With the root in reach the root's path resolves: the failure above is the product being out of reach.
build(reaching_with_root result output)
if(NOT result EQUAL 0)
  fail_case("the fixture does not build even with the root on its path:\n${output}")
endif()

build(clean_framework result output)
if(NOT result EQUAL 0)
  fail_case("a framework source that reaches only the framework does not build:\n${output}")
endif()

framework_library_reaching_folders("${fixture}/reaches;${WORK}/reaching_framework-include" reaching)
if(NOT reaching STREQUAL "${fixture}/reaches holds source/")
  fail_case("the include-path check gave '${reaching}' for the tree's root and the library's own root")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} expectation(s) failed")
endif()
