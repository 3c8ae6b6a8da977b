# Command-line tools; each lives in tools/<name>/.

# tools/common: what the tools share (reading numbers, writing PNG files, starting up).
file(GLOB CORVID_TOOLS_COMMON_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/common/*.cpp")
add_library(corvid_tools_common STATIC ${CORVID_TOOLS_COMMON_SOURCES})
corvid_link_shared_code(corvid_tools_common)
target_link_libraries(corvid_tools_common PRIVATE corvid_warnings)

# corvid-render: files through the very processor the plug-in ships.
file(GLOB CORVID_RENDER_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/corvid-render/*.cpp")
add_executable(corvid-render ${CORVID_RENDER_SOURCES})
corvid_link_shared_code(corvid-render)
target_link_libraries(corvid-render PRIVATE corvid_offline_host corvid_render_input corvid_tools_common)
target_link_libraries(corvid-render PRIVATE corvid_warnings)
set_target_properties(corvid-render PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")

# corvid-snapshot: renders the real editor into PNG files for the documentation.
add_executable(corvid-snapshot "${PROJECT_SOURCE_DIR}/tools/corvid-snapshot/main.cpp")
corvid_link_shared_code(corvid-snapshot)
target_link_libraries(corvid-snapshot PRIVATE corvid_offline_host corvid_tools_common)
target_link_libraries(corvid-snapshot PRIVATE corvid_warnings)
set_target_properties(corvid-snapshot PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")

# corvid-plots: measures the real processor and draws the user guide's pictures. Everything but
# main.cpp is a library, so the tests check the very numbers the pictures are drawn from.
file(GLOB CORVID_PLOTS_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/corvid-plots/*.cpp")
list(REMOVE_ITEM CORVID_PLOTS_SOURCES "${PROJECT_SOURCE_DIR}/tools/corvid-plots/main.cpp")
add_library(corvid-plots-lib STATIC ${CORVID_PLOTS_SOURCES})
corvid_link_shared_code(corvid-plots-lib)
target_link_libraries(corvid-plots-lib PRIVATE corvid_offline_host)
target_link_libraries(corvid-plots-lib PRIVATE corvid_warnings)
add_executable(corvid-plots "${PROJECT_SOURCE_DIR}/tools/corvid-plots/main.cpp")
corvid_link_shared_code(corvid-plots)
target_link_libraries(corvid-plots PRIVATE corvid-plots-lib corvid_tools_common)
target_link_libraries(corvid-plots PRIVATE corvid_warnings)
set_target_properties(corvid-plots PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")
