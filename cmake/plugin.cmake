# The plug-in: its shared code target `Corvid` holds the product's code (source/) and JUCE's
# modules, and links the framework's library (keel, cmake/framework.cmake); the VST3, LV2 and
# standalone wrappers link it. Tests, tools and benchmarks link the same target.

# LV2 is for Linux hosts; the Windows build ships the VST3 module and the program only.
set(CORVID_LINUX_ONLY_FORMATS "")
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(CORVID_LINUX_ONLY_FORMATS LV2)
endif()

# These arguments are the identity a VST3 host sees; the framework's wrapper turns them into the
# factory and class information. The vendor's web address and e-mail stay empty (unset). The
# class identifiers are built from the two codes; the parameter identifiers from the string IDs.
# tests/vst3 checks the built bundle against all of it.
juce_add_plugin(Corvid
  PRODUCT_NAME "Corvid"           # bundle and file names
  PLUGIN_NAME "Corvid"            # name of both VST3 classes
  COMPANY_NAME "Quarry Lane Systems"
  VERSION ${PROJECT_VERSION}      # the VERSION file: class version and version resource
  PLUGIN_MANUFACTURER_CODE QLNC
  PLUGIN_CODE AAAA
  FORMATS VST3 Standalone ${CORVID_LINUX_ONLY_FORMATS}
  LV2URI "urn:quarrylane:corvid"  # the LV2 plug-in; its parameters are <this URI>:<string ID>
  IS_SYNTH FALSE                  # with VST3_CATEGORIES: sub-category "Fx", class flags 0
  NEEDS_MIDI_INPUT FALSE          # no event buses
  NEEDS_MIDI_OUTPUT FALSE
  IS_MIDI_EFFECT FALSE
  EDITOR_WANTS_KEYBOARD_FOCUS FALSE
  VST3_CATEGORIES Fx
  NEEDS_CURL TRUE
  NEEDS_WEB_BROWSER FALSE
  COPY_PLUGIN_AFTER_BUILD FALSE)  # `make install` copies the bundle to ~/.vst3

# LV2 hosts file a plug-in by its class: Corvid is a low-pass filter (lv2core's classes; the
# wrapper, patches/juce/0025, adds them to the plug-in's description).
if(TARGET Corvid_LV2)
  target_compile_definitions(Corvid_LV2 PRIVATE "JucePlugin_LV2Classes=\"FilterPlugin LowpassPlugin\"")
endif()

# Where the build puts the bundles, for the tests that load them from the build tree.
set(CORVID_VST3_BUNDLE "$<GENEX_EVAL:$<TARGET_PROPERTY:Corvid_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>")
set(CORVID_LV2_BUNDLE "$<GENEX_EVAL:$<TARGET_PROPERTY:Corvid_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>")

file(GLOB_RECURSE CORVID_SOURCES CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/source/*.cpp" "${PROJECT_SOURCE_DIR}/source/*.h")
target_sources(Corvid PRIVATE ${CORVID_SOURCES})
target_include_directories(Corvid PUBLIC "${PROJECT_SOURCE_DIR}")

# JUCE's headers as the shared code sees them, for every target that includes them: linking a
# module target would compile the module's sources into that target too, and they are compiled
# once, here. System folders, so that JUCE's own warnings stay out of our builds.
add_library(corvid_juce_headers INTERFACE)
foreach(module IN ITEMS juce_audio_utils juce_audio_formats juce_gui_extra juce_audio_plugin_client)
  target_include_directories(corvid_juce_headers SYSTEM INTERFACE "$<TARGET_PROPERTY:${module},INTERFACE_INCLUDE_DIRECTORIES>")
endforeach()

include("${CMAKE_CURRENT_LIST_DIR}/juce-config.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/update-feed.cmake")

target_link_libraries(Corvid
  PRIVATE
    juce::juce_audio_utils
    juce::juce_audio_formats
    juce::juce_gui_extra
  PUBLIC
    corvid_juce_headers
    keel
    nlohmann_json::nlohmann_json
    PkgConfig::CORVID_SYSTEM_CODECS
    juce::juce_recommended_config_flags
    corvid_float_semantics) # cmake/float-semantics.cmake
include("${CMAKE_CURRENT_LIST_DIR}/framework.cmake")

# cmake/assets.cmake: the product's own assets (the framework links its typefaces).
if(TARGET CorvidBinaryData)
  target_link_libraries(Corvid PUBLIC CorvidBinaryData)
endif()

# Warnings on our own files only: JUCE's sources compiled into the target are exempt.
corvid_warn_on_sources(${CORVID_SOURCES})

# Targets other than the wrappers that use the shared code (tests, tools, benchmarks).
function(corvid_link_shared_code target)
  target_link_libraries(${target} PRIVATE Corvid)
endfunction()

if(WIN32)
  include("${CMAKE_CURRENT_LIST_DIR}/windows.cmake")
endif()
