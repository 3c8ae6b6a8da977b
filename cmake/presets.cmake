# The factory presets' files, each written by tools/corvid-presets from the processor's own state
# block (source/presets holds the one table): the LV2 bundle's presets.ttl and manifest entries,
# written after the wrapper's own description each time the bundle is linked, and one .vstpreset
# per preset in CORVID_VST3_PRESETS_DIR. Linux only, where the build can run what it builds (a
# cross build's through its emulator); the Windows packages take the Linux build's .vstpreset
# files, whose bytes are the same on every system.
if(NOT TARGET Corvid_LV2)
  return()
endif()

file(GLOB CORVID_PRESETS_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/corvid-presets/*.cpp")
add_executable(corvid-presets ${CORVID_PRESETS_SOURCES})
corvid_link_shared_code(corvid-presets)
target_link_libraries(corvid-presets PRIVATE corvid_warnings)
set_target_properties(corvid-presets PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")

add_dependencies(Corvid_LV2 corvid-presets)
add_custom_command(TARGET Corvid_LV2 POST_BUILD
  COMMAND corvid-presets --lv2 "$<TARGET_FILE_DIR:Corvid_LV2>"
  VERBATIM)

set(CORVID_VST3_PRESETS_DIR "${CMAKE_BINARY_DIR}/Corvid_artefacts/${CMAKE_BUILD_TYPE}/Presets/VST3")
set(corvid_vst3_presets_stamp "${CMAKE_BINARY_DIR}/corvid-vst3-presets.stamp")
add_custom_command(OUTPUT "${corvid_vst3_presets_stamp}"
  COMMAND corvid-presets --vst3 "${CORVID_VST3_PRESETS_DIR}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${corvid_vst3_presets_stamp}"
  DEPENDS corvid-presets
  COMMENT "Writing the factory presets as .vstpreset files"
  VERBATIM)
add_custom_target(Corvid_VST3_Presets ALL DEPENDS "${corvid_vst3_presets_stamp}")
