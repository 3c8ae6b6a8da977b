enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

include("${CMAKE_CURRENT_LIST_DIR}/test-programs.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/test-support.cmake")

# One test executable per folder under tests/, so `ctest -R Envelope` picks one area and a
# suite with special process-wide needs (allocation counting) lives in its own binary.
function(corvid_add_test_suite name)
  corvid_add_test_program(${name} ${ARGN} MAIN "${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# The engine's tests mirror source/processor's folders.
corvid_add_test_suite(corvid_processor_tests
  DIRS processor processor/parameters processor/stages/envelope processor/stages/filter processor/stages/lofi
       processor/chains processor/chains/lanes processor/math
  EXCLUDE processor/RealtimeSafetyTest.cpp)
corvid_add_test_suite(corvid_realtime_tests
  FILES "${PROJECT_SOURCE_DIR}/tests/processor/RealtimeSafetyTest.cpp"
        "${PROJECT_SOURCE_DIR}/tests/support/AllocationCounter.cpp")

# Further areas bring their own suites in a tests.cmake file inside their folder under tests/.
file(GLOB_RECURSE CORVID_TEST_AREAS CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/*tests.cmake")
foreach(area IN LISTS CORVID_TEST_AREAS)
  include("${area}")
endforeach()
