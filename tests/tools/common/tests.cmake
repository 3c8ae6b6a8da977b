# What the command-line tools share: numbers read from text, PNG files written, and the rules for
# every file a tool writes, tested through each tool that writes one.
if(TARGET corvid_tools_common)
  corvid_add_test_suite(corvid_tools_common_tests DIRS tools/common
    FILES "${PROJECT_SOURCE_DIR}/tests/tools/RenderFixtures.cpp" "${PROJECT_SOURCE_DIR}/tests/tools/RenderProcess.cpp")
  target_link_libraries(corvid_tools_common_tests PRIVATE corvid_tools_common util corvid_test_child_process)
  add_dependencies(corvid_tools_common_tests corvid-render corvid-snapshot)
  target_compile_definitions(corvid_tools_common_tests PRIVATE
    CORVID_RENDER_EXECUTABLE="$<TARGET_FILE:corvid-render>"
    CORVID_SNAPSHOT_EXECUTABLE="$<TARGET_FILE:corvid-snapshot>")
endif()
