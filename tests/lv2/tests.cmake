# What an LV2 host sees of the freshly built Corvid.lv2. The host is a small one of ours on
# Debian's lilv, the library most Linux LV2 hosts load plug-ins with; it finds the bundle in this
# build tree only (never in ~/.lv2 or the system folders) and compares what the plug-in does with
# corvid-render.
#
# Like a real host it contains no JUCE and none of the product's code. It is not built with the
# shared code's include paths either: those put JUCE's own copies of the LV2 and lilv headers
# ahead of Debian's, which the host must match since it links Debian's lilv.

if(NOT TARGET Corvid_LV2 OR NOT TARGET corvid-render)
  return()
endif()

# The bundle's processors run their own update check, which these tests cannot redirect: a build
# configured with a feed address would have them contact it.
if(NOT CORVID_UPDATE_FEED_BASE_ADDRESS STREQUAL "")
  message(WARNING "The LV2 host tests are not built: CORVID_UPDATE_FEED_BASE_ADDRESS is set, and the "
                  "bundle they load would check ${CORVID_UPDATE_FEED_BASE_ADDRESS}. Test a build without it.")
  return()
endif()

pkg_check_modules(CORVID_LILV REQUIRED IMPORTED_TARGET lilv-0)

file(GLOB CORVID_LV2_HOST_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/host/*.cpp")
file(GLOB CORVID_LV2_TEST_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
file(GLOB CORVID_LV2_UI_TEST_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/ui/*.cpp")

function(corvid_add_lv2_test_suite name)
  add_executable(${name} ${ARGN} ${CORVID_LV2_HOST_SOURCES})
  # The parameter IDs and the noise level come from the product's headers, which need nothing else.
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE PkgConfig::CORVID_LILV GTest::gtest corvid_test_child_process)
  target_link_libraries(${name} PRIVATE corvid_warnings)
  target_compile_definitions(${name} PRIVATE
    "CORVID_LV2_BUNDLE=\"${CORVID_LV2_BUNDLE}\""
    "CORVID_RENDER_EXECUTABLE=\"$<TARGET_FILE:corvid-render>\""
    # The plug-in's state as a project kept it before the parameters were control ports.
    "CORVID_STATE_BEFORE_PORTS=\"${PROJECT_SOURCE_DIR}/tests/daw/sessions/corvid-before-ports/plugins/195/state1/state.ttl\"")
  add_dependencies(${name} Corvid_LV2 corvid-render)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

corvid_add_lv2_test_suite(corvid_lv2_tests ${CORVID_LV2_TEST_SOURCES})

# The editor as an LV2 UI, on an X server of its own: JUCE in the plug-in connects to the display
# when the first instance starts, so this suite runs in a process whose DISPLAY is set from the start.
corvid_add_lv2_test_suite(corvid_lv2_ui_tests ${CORVID_LV2_UI_TEST_SOURCES} "${CMAKE_CURRENT_LIST_DIR}/CorvidBundle.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/StateString.cpp")
target_link_libraries(corvid_lv2_ui_tests PRIVATE corvid_test_xvfb X11::Xtst ${CMAKE_DL_LIBS})
