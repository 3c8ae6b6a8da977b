# cmake -P: the framework boundary check reports every name of the product and every include that
# climbs out of the framework in its fixture, at the right line, fails the run for it, and reports
# nothing on lines that only look like one.
include("${CMAKE_CURRENT_LIST_DIR}/FrameworkBoundary.cmake")
set(fixture "${CMAKE_CURRENT_LIST_DIR}/fixture")

set(expected
  "CMakeLists.txt:2: names the product: corvid"
  "ui/Reaches.cpp:3: climbs out of the framework: ../../source/update/UpdateStatus.h"
  "ui/Reaches.cpp:4: climbs out of the framework: ../../../tools/common/Numbers.h"
  "ui/Reaches.cpp:12: names the product: crvd"
  "update/Names.h:5: names the product: corvid"
  "update/Names.h:6: names the product: corvid")

set(failures 0)
macro(fail_case message_text)
  message(SEND_ERROR "${message_text}")
  math(EXPR failures "${failures} + 1")
endmacro()

framework_boundary_violations("${fixture}/faulty" found)
if(NOT "${found}" STREQUAL "${expected}")
  string(REPLACE ";" "\n  " found_text "${found}")
  fail_case("the faulty fixture gave:\n  ${found_text}")
endif()

framework_boundary_violations("${fixture}/clean" found)
if(found)
  fail_case("lines that only look like a reach were reported: ${found}")
endif()

# Run as the build runs it: a reach fails the run and names the line, a clean folder passes.
foreach(folder IN ITEMS faulty clean)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" "-DFRAMEWORK_DIR=${fixture}/${folder}" -P "${CMAKE_CURRENT_LIST_DIR}/FrameworkBoundary.cmake"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(folder STREQUAL "faulty")
    if(result EQUAL 0)
      fail_case("the check passed the faulty fixture:\n${output}")
    elseif(NOT output MATCHES "ui/Reaches.cpp:12: names the product: crvd")
      fail_case("the failed run does not name the line:\n${output}")
    endif()
  elseif(NOT result EQUAL 0)
    fail_case("the check failed the clean fixture:\n${output}")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} expectation(s) failed")
endif()
