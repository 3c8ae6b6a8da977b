enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

include("${CMAKE_CURRENT_LIST_DIR}/test-programs.cmake")

# Helpers in tests/support that need neither JUCE nor GoogleTest, so that the lilv host suites,
# which link neither, share them with the rest: programs started by a test, and a private X server.
add_library(corvid_test_child_process STATIC "${PROJECT_SOURCE_DIR}/tests/support/ChildProcess.cpp")
target_include_directories(corvid_test_child_process PUBLIC "${PROJECT_SOURCE_DIR}/tests")
target_link_libraries(corvid_test_child_process PRIVATE corvid_warnings)

find_package(X11 REQUIRED)
add_library(corvid_test_xvfb STATIC "${PROJECT_SOURCE_DIR}/tests/support/XvfbServer.cpp")
target_link_libraries(corvid_test_xvfb PUBLIC corvid_test_child_process X11::X11 PRIVATE corvid_warnings)

# One test executable per folder under tests/, so `ctest -R Envelope` picks one area and a
# suite with special process-wide needs (allocation counting) lives in its own binary.
function(corvid_add_test_suite name)
  corvid_add_test_program(${name} ${ARGN} MAIN "${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

corvid_add_test_suite(corvid_processor_tests DIRS processor EXCLUDE processor/RealtimeSafetyTest.cpp)
corvid_add_test_suite(corvid_realtime_tests
  FILES "${PROJECT_SOURCE_DIR}/tests/processor/RealtimeSafetyTest.cpp"
        "${PROJECT_SOURCE_DIR}/tests/support/AllocationCounter.cpp")

# Further areas bring their own suites in a tests.cmake file inside their folder under tests/.
file(GLOB_RECURSE CORVID_TEST_AREAS CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/*tests.cmake")
foreach(area IN LISTS CORVID_TEST_AREAS)
  include("${area}")
endforeach()
