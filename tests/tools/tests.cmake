# corvid-render is tested by running the built executable, against the processor run in-process.
if(TARGET corvid-render)
  corvid_add_test_suite(corvid_render_tests DIRS tools FILES "${CMAKE_CURRENT_LIST_DIR}/input/ChunkedFiles.cpp")
  add_dependencies(corvid_render_tests corvid-render)
  target_compile_definitions(corvid_render_tests PRIVATE
    CORVID_RENDER_EXECUTABLE="$<TARGET_FILE:corvid-render>"
    CORVID_RENDER_REFERENCE_DIR="${CMAKE_CURRENT_LIST_DIR}/reference"
    CORVID_VERSION_FILE="${PROJECT_SOURCE_DIR}/VERSION")
  # openpty, for the progress bar on a terminal.
  target_link_libraries(corvid_render_tests PRIVATE util corvid_test_child_process)
endif()
