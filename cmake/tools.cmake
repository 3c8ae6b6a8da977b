# Command-line tools; each lives in tools/<name>/.

# corvid-render: files through the very processor the plug-in ships.
file(GLOB CORVID_RENDER_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/corvid-render/*.cpp")
add_executable(corvid-render ${CORVID_RENDER_SOURCES})
corvid_link_shared_code(corvid-render)
target_compile_options(corvid-render PRIVATE -Wall -Wextra)
set_target_properties(corvid-render PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")

# corvid-snapshot: renders the real editor into PNG files for the documentation.
add_executable(corvid-snapshot "${PROJECT_SOURCE_DIR}/tools/corvid-snapshot/main.cpp")
corvid_link_shared_code(corvid-snapshot)
target_compile_options(corvid-snapshot PRIVATE -Wall -Wextra)
set_target_properties(corvid-snapshot PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")
