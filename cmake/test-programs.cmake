# A test executable as both systems' suites build it: the sources of the given folders under tests/
# and the given files, then the system's test main (MAIN), with the shared code, the offline host
# (tools/offline-host), GoogleTest and our warnings. Each system's suites add
# how the program is run (cmake/tests.cmake on Linux, tests/windows/targets.cmake under Wine).
include_guard(GLOBAL)

function(corvid_add_test_program name)
  cmake_parse_arguments(ARG "" "MAIN" "DIRS;FILES;EXCLUDE" ${ARGN})
  set(sources ${ARG_FILES})
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp")
    list(APPEND sources ${dir_sources})
  endforeach()
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${PROJECT_SOURCE_DIR}/tests/${excluded}")
  endforeach()
  add_executable(${name} ${sources} "${ARG_MAIN}")
  corvid_link_shared_code(${name})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE corvid_offline_host GTest::gtest GTest::gmock corvid_warnings)
endfunction()
