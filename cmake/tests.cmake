enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

# One test executable per folder under tests/, so `ctest -R Envelope` picks one area and a
# suite with special process-wide needs (allocation counting) lives in its own binary.
function(corvid_add_test_suite name)
  cmake_parse_arguments(ARG "" "" "DIRS;FILES;EXCLUDE" ${ARGN})
  set(sources ${ARG_FILES})
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp")
    list(APPEND sources ${dir_sources})
  endforeach()
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${PROJECT_SOURCE_DIR}/tests/${excluded}")
  endforeach()
  add_executable(${name} ${sources} "${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp")
  corvid_link_shared_code(${name})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
  target_link_libraries(${name} PRIVATE corvid_warnings)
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
