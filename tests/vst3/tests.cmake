# What a VST3 host sees of the freshly built Corvid.vst3. The tests load the bundle from this build
# tree through a host: a small one of ours written against the VST3 SDK interfaces that JUCE ships
# (corvid_vst3_host_tests), and JUCE's own VST3 hosting (corvid_vst3_juce_host_tests).

# Our host loads the module as Linux hosts do.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

# The module's processors run their own update check, which these tests cannot redirect: a build
# configured with a feed address would have them contact it.
if(NOT CORVID_UPDATE_FEED_BASE_ADDRESS STREQUAL "")
  message(WARNING "The VST3 host tests are not built: CORVID_UPDATE_FEED_BASE_ADDRESS is set, and the "
                  "module they load would check ${CORVID_UPDATE_FEED_BASE_ADDRESS}. Test a build without it.")
  return()
endif()

set(CORVID_VST3_BUNDLE "$<GENEX_EVAL:$<TARGET_PROPERTY:Corvid_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>")
set(CORVID_VST3_SDK_DIR "${JUCE_MODULES_DIR}/juce_audio_processors/format_types/VST3_SDK")

# The interface identifiers and FUID helpers of the SDK, for our host. Third-party code: built
# without our warning flags and included as system headers.
add_library(corvid_vst3_sdk_interfaces STATIC
  "${CORVID_VST3_SDK_DIR}/pluginterfaces/base/funknown.cpp"
  "${CORVID_VST3_SDK_DIR}/pluginterfaces/base/coreiids.cpp"
  "${CORVID_VST3_SDK_DIR}/public.sdk/source/vst/vstinitiids.cpp")
target_include_directories(corvid_vst3_sdk_interfaces SYSTEM PUBLIC "${CORVID_VST3_SDK_DIR}")

# Our host. It also links the shared code, so that every test can compare the loaded module with
# a CorvidAudioProcessor in the same process.
corvid_add_test_suite(corvid_vst3_host_tests DIRS vst3 vst3/host)
target_link_libraries(corvid_vst3_host_tests PRIVATE corvid_vst3_sdk_interfaces ${CMAKE_DL_LIBS})
target_compile_definitions(corvid_vst3_host_tests PRIVATE "CORVID_VST3_BUNDLE=\"${CORVID_VST3_BUNDLE}\"")
add_dependencies(corvid_vst3_host_tests Corvid_VST3)

# JUCE's own VST3 hosting, in an executable with its own copy of the JUCE modules and none of the
# product's code: everything it sees comes through the module.
juce_add_console_app(corvid_vst3_juce_host_tests PRODUCT_NAME "corvid_vst3_juce_host_tests")
target_sources(corvid_vst3_juce_host_tests PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/juce-host/JuceHostMain.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/juce-host/JuceHostTest.cpp")
target_compile_definitions(corvid_vst3_juce_host_tests PRIVATE
  JUCE_PLUGINHOST_VST3=1
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=0
  JUCE_INCLUDE_PNGLIB_CODE=0
  JUCE_INCLUDE_JPEGLIB_CODE=0
  JUCE_INCLUDE_ZLIB_CODE=0
  "CORVID_VST3_BUNDLE=\"${CORVID_VST3_BUNDLE}\"")
target_link_libraries(corvid_vst3_juce_host_tests PRIVATE
  juce::juce_audio_processors
  juce::juce_recommended_config_flags
  PkgConfig::CORVID_SYSTEM_CODECS
  GTest::gtest)
corvid_warn_on_sources("${CMAKE_CURRENT_LIST_DIR}/juce-host/JuceHostMain.cpp"
                       "${CMAKE_CURRENT_LIST_DIR}/juce-host/JuceHostTest.cpp")
add_dependencies(corvid_vst3_juce_host_tests Corvid_VST3)
gtest_discover_tests(corvid_vst3_juce_host_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
