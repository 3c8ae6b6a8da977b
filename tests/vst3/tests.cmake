# What a VST3 host sees of the freshly built Corvid.vst3. The tests load the bundle from this build
# tree through the two hosts of cmake/vst3-test-hosts.cmake: a small one of ours written against
# the VST3 SDK interfaces that JUCE ships (corvid_vst3_host_tests), and JUCE's own VST3 hosting
# (corvid_vst3_juce_host_tests).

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

include("${PROJECT_SOURCE_DIR}/cmake/vst3-test-hosts.cmake")

# Our host, with the Linux way of opening a module and the Linux editor view. It also links the
# shared code, so that every test can compare the loaded module with a CorvidAudioProcessor in the
# same process.
corvid_add_test_suite(corvid_vst3_host_tests DIRS vst3 vst3/linux vst3/host vst3/host/linux)
target_link_libraries(corvid_vst3_host_tests PRIVATE corvid_vst3_sdk_interfaces ${CMAKE_DL_LIBS})
target_compile_definitions(corvid_vst3_host_tests PRIVATE "CORVID_VST3_BUNDLE=\"${CORVID_VST3_BUNDLE}\""
  "CORVID_VST3_PRESETS=\"${CORVID_VST3_PRESETS_DIR}\"")
add_dependencies(corvid_vst3_host_tests Corvid_VST3 Corvid_VST3_Presets)

corvid_add_vst3_juce_host_tests(corvid_vst3_juce_host_tests "${CORVID_VST3_BUNDLE}")
gtest_discover_tests(corvid_vst3_juce_host_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
