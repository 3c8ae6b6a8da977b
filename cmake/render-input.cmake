# tools/corvid-render/input: what corvid-render reads of its INPUT (the WAV and AIFF chunks, their
# samples). A library of its own, so that the fuzz build, which builds no tools, fuzzes and tests it
# under AddressSanitizer and UndefinedBehaviorSanitizer too. Built only for the targets that link it.
file(GLOB CORVID_RENDER_INPUT_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/corvid-render/input/*.cpp")
add_library(corvid_render_input STATIC EXCLUDE_FROM_ALL ${CORVID_RENDER_INPUT_SOURCES})
corvid_link_shared_code(corvid_render_input)
target_link_libraries(corvid_render_input PRIVATE corvid_warnings)
