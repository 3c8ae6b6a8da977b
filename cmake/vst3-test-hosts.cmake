# The two VST3 hosts the tests load the built module through, for either system's suites
# (tests/vst3/tests.cmake, tests/windows/targets.cmake): our own, written against the SDK's
# interfaces that JUCE ships, and JUCE's own VST3 hosting.
include_guard(GLOBAL)

set(CORVID_VST3_SDK_DIR "${JUCE_MODULES_DIR}/juce_audio_processors/format_types/VST3_SDK")

# The interface identifiers and FUID helpers of the SDK, for our host. Third-party code: built
# without our warning flags and included as system headers.
add_library(corvid_vst3_sdk_interfaces STATIC
  "${CORVID_VST3_SDK_DIR}/pluginterfaces/base/funknown.cpp"
  "${CORVID_VST3_SDK_DIR}/pluginterfaces/base/coreiids.cpp"
  "${CORVID_VST3_SDK_DIR}/public.sdk/source/vst/vstinitiids.cpp")
target_include_directories(corvid_vst3_sdk_interfaces SYSTEM PUBLIC "${CORVID_VST3_SDK_DIR}")

# JUCE's own VST3 hosting (tests/vst3/juce-host/), in an executable with its own copy of the JUCE
# modules and none of the product's code: everything it sees comes through the module at
# `module_path`, the path this system's JUCE loader opens.
function(corvid_add_vst3_juce_host_tests name module_path)
  set(sources
    "${PROJECT_SOURCE_DIR}/tests/vst3/juce-host/JuceHostMain.cpp"
    "${PROJECT_SOURCE_DIR}/tests/vst3/juce-host/JuceHostTest.cpp")
  juce_add_console_app(${name} PRODUCT_NAME "${name}")
  target_sources(${name} PRIVATE ${sources})
  target_compile_definitions(${name} PRIVATE
    JUCE_PLUGINHOST_VST3=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0 # read on Linux only
    JUCE_USE_FLAC=${CORVID_AUDIO_FILE_CODECS}
    JUCE_USE_OGGVORBIS=${CORVID_AUDIO_FILE_CODECS}
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0
    JUCE_INCLUDE_ZLIB_CODE=0
    "CORVID_VST3_BUNDLE=\"${module_path}\"")
  target_link_libraries(${name} PRIVATE
    juce::juce_audio_processors
    juce::juce_recommended_config_flags
    PkgConfig::CORVID_SYSTEM_CODECS
    GTest::gtest)
  corvid_warn_on_sources(${sources})
  corvid_build_juce_lightly(${name})
  add_dependencies(${name} Corvid_VST3)
endfunction()
