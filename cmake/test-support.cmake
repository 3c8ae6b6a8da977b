# Helpers in tests/support that need neither JUCE nor GoogleTest, so that the lilv host suites,
# which link neither, share them with the rest, and the benchmarks get a display of their own:
# programs started by a test, and a private X server.
include_guard(GLOBAL)

add_library(corvid_test_child_process STATIC "${PROJECT_SOURCE_DIR}/tests/support/ChildProcess.cpp")
target_include_directories(corvid_test_child_process PUBLIC "${PROJECT_SOURCE_DIR}/tests")
target_link_libraries(corvid_test_child_process PRIVATE corvid_warnings)
# Its children exec as nobody and under file size limits.
corvid_leave_uninstrumented(corvid_test_child_process)

find_package(X11 REQUIRED)
add_library(corvid_test_xvfb STATIC "${PROJECT_SOURCE_DIR}/tests/support/XvfbServer.cpp")
target_link_libraries(corvid_test_xvfb PUBLIC corvid_test_child_process X11::X11 PRIVATE corvid_warnings)
