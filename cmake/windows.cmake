# What the Windows cross build needs beyond the Linux one: the image libraries Debian's JUCE leaves
# out, resource files for both deliverables, and host-side stand-ins for JUCE's Windows-only steps.
# Included at the end of plugin.cmake when the target system is Windows.

# zlib from Debian's MinGW package, libpng and libjpeg-turbo built once from Debian's sources into
# a cache under the build folder. The interface target carries the name the Linux build gets from
# pkg-config, so plugin.cmake links the same name on both systems.
set(CORVID_IMAGE_LIBS_DIR "${CMAKE_BINARY_DIR}/image-libs")
execute_process(
  COMMAND "${PROJECT_SOURCE_DIR}/tools/windows/build-image-libs.sh" "${CORVID_IMAGE_LIBS_DIR}" "${CMAKE_TOOLCHAIN_FILE}"
  OUTPUT_FILE "${CMAKE_BINARY_DIR}/image-libs.log" ERROR_FILE "${CMAKE_BINARY_DIR}/image-libs.log"
  RESULT_VARIABLE image_libs_result)
if(NOT image_libs_result EQUAL 0)
  message(FATAL_ERROR "Building libpng and libjpeg-turbo failed; see ${CMAKE_BINARY_DIR}/image-libs.log")
endif()
find_library(CORVID_MINGW_ZLIB NAMES libz.a REQUIRED)
add_library(PkgConfig::CORVID_SYSTEM_CODECS INTERFACE IMPORTED)
target_include_directories(PkgConfig::CORVID_SYSTEM_CODECS INTERFACE "${CORVID_IMAGE_LIBS_DIR}/prefix/include")
target_link_libraries(PkgConfig::CORVID_SYSTEM_CODECS INTERFACE
  "${CORVID_IMAGE_LIBS_DIR}/prefix/lib/libpng16.a"
  "${CORVID_IMAGE_LIBS_DIR}/prefix/lib/libjpeg.a"
  "${CORVID_MINGW_ZLIB}")

# nlohmann/json's package points at the host's /usr/include, whose C library headers must not
# reach the cross compiler; offer the MinGW compiler a folder holding nlohmann's headers alone.
set(CORVID_HOST_HEADERS_DIR "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${CORVID_HOST_HEADERS_DIR}")
file(CREATE_LINK /usr/include/nlohmann "${CORVID_HOST_HEADERS_DIR}/nlohmann" SYMBOLIC)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${CORVID_HOST_HEADERS_DIR}")

# When juce_add_plugin is given an icon, JUCE's VST3 bundle step runs Windows' attrib to mark the
# bundle folder; an imported executable of that name makes the custom command run the host
# stand-in instead.
add_executable(attrib IMPORTED GLOBAL)
set_target_properties(attrib PROPERTIES IMPORTED_LOCATION "${PROJECT_SOURCE_DIR}/tools/windows/attrib")

# The packaging artwork's icon file holds all four sizes drawn for their size; JUCE's own (made
# when juce_add_plugin is given ICON_BIG/ICON_SMALL) rescales two images, so it is the fallback.
get_target_property(CORVID_JUCE_ICON Corvid JUCE_ICON_FILE)
set(CORVID_ICON_FILE "${PROJECT_SOURCE_DIR}/packaging/icons/Corvid.ico")
if(NOT EXISTS "${CORVID_ICON_FILE}")
  set(CORVID_ICON_FILE "")
  if(CORVID_JUCE_ICON)
    set(CORVID_ICON_FILE "${CORVID_JUCE_ICON}")
  else()
    message(WARNING "No icon for the Windows deliverables: neither packaging/icons nor JUCE provides one")
  endif()
endif()

# The identity comes from juce_add_plugin's arguments, so both systems' files carry the same.
get_target_property(CORVID_RC_COMPANY Corvid JUCE_COMPANY_NAME)
get_target_property(CORVID_RC_PRODUCT Corvid JUCE_PRODUCT_NAME)
get_target_property(CORVID_RC_VERSION_STRING Corvid JUCE_VERSION)
string(REPLACE "." "," CORVID_RC_VERSION "${CORVID_RC_VERSION_STRING}.0")
set(CORVID_RC_MANIFEST "${PROJECT_SOURCE_DIR}/packaging/windows/Corvid.manifest")
set(CORVID_RC_ICONS "")
if(CORVID_ICON_FILE)
  set(CORVID_RC_ICONS "IDI_ICON1 ICON DISCARDABLE \"${CORVID_ICON_FILE}\"\nIDI_ICON2 ICON DISCARDABLE \"${CORVID_ICON_FILE}\"\n")
endif()

# One resource script per deliverable, differing only in the manifest's id: 1 is the id a program's
# manifest is read from at process creation, 2 the one a DLL's is read from when it is loaded.
function(corvid_add_windows_resources target manifest_id)
  set(CORVID_RC_MANIFEST_ID ${manifest_id})
  set(rc_file "${CMAKE_BINARY_DIR}/resources/${target}.rc")
  configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/Corvid.rc.in" "${rc_file}" @ONLY)
  target_sources(${target} PRIVATE "${rc_file}")
  set_property(SOURCE "${rc_file}" APPEND PROPERTY OBJECT_DEPENDS "${CORVID_RC_MANIFEST}" ${CORVID_ICON_FILE})
endfunction()

corvid_add_windows_resources(Corvid_Standalone 1)
corvid_add_windows_resources(Corvid_VST3 2)

# JUCE gives the program a resource script of its own; ours replaces it rather than adding a
# second version resource.
get_target_property(CORVID_JUCE_GENERATED Corvid JUCE_GENERATED_SOURCES_DIRECTORY)
set_source_files_properties("${CORVID_JUCE_GENERATED}/resources.rc" TARGET_DIRECTORY Corvid_Standalone
  PROPERTIES HEADER_FILE_ONLY TRUE)

# The shipped files carry no symbol table.
foreach(deliverable IN ITEMS Corvid_Standalone Corvid_VST3)
  target_link_options(${deliverable} PRIVATE $<$<CONFIG:Release>:-s>)
endforeach()

option(CORVID_BUILD_WINDOWS_TESTS "Build the tests that run the Windows deliverables under Wine" ON)
if(CORVID_BUILD_WINDOWS_TESTS)
  include("${PROJECT_SOURCE_DIR}/tests/windows/targets.cmake")
endif()
