# Corvid in a real DAW: Debian's Ardour 7 run headless (its Lua session tool, its export tool and
# its VST3 scanner, on the Dummy audio backend: no display, no sound card, no JACK), its exports
# compared with corvid-render. Ardour comes from tools/daw/install-deps.sh; when it is missing the
# tests fail and say so.

if(NOT TARGET Corvid_LV2 OR NOT TARGET Corvid_VST3 OR NOT TARGET corvid-render)
  return()
endif()

# Ardour and jalv are programs of the build machine, which cannot load a cross build's plug-ins.
if(CMAKE_CROSSCOMPILING)
  message(STATUS "The Ardour and jalv tests are not built in a cross build: the hosts cannot load its plug-ins")
  return()
endif()

# The plug-ins Ardour loads run their own update check, which these tests cannot redirect.
if(NOT CORVID_UPDATE_FEED_BASE_ADDRESS STREQUAL "")
  message(WARNING "The Ardour tests are not built: CORVID_UPDATE_FEED_BASE_ADDRESS is set, and the plug-ins "
                  "Ardour loads would check ${CORVID_UPDATE_FEED_BASE_ADDRESS}. Test a build without it.")
  return()
endif()

# Ardour is not instrumented: it cannot load a plug-in built with a sanitizer runtime.
if(NOT CORVID_SANITIZER STREQUAL "")
  message(STATUS "The Ardour tests are not built in a ${CORVID_SANITIZER} build: Ardour cannot load instrumented plug-ins")
  return()
endif()

find_program(CORVID_ARDOUR_LUA ardour7-lua)
find_program(CORVID_ARDOUR_EXPORT ardour7-export)
find_program(CORVID_ARDOUR_VST3_SCANNER ardour-vst3-scanner PATHS /usr/lib/ardour7 NO_DEFAULT_PATH)
get_filename_component(corvid_ardour_library_dir "${CORVID_ARDOUR_VST3_SCANNER}" DIRECTORY)
pkg_check_modules(CORVID_DAW_LILV REQUIRED IMPORTED_TARGET lilv-0)

# WAV files, corvid-render and the sample comparison come from the LV2 host tests, which share
# their JUCE-free setting (the host sources only for the helpers' types).
file(GLOB CORVID_DAW_TEST_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
file(GLOB CORVID_DAW_LV2_HOST_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/lv2/host/*.cpp")
# jalv runs on the X server and JACK dummy server the standalone end-to-end tests start.
set(CORVID_DAW_SERVER_SOURCES
  "${PROJECT_SOURCE_DIR}/tests/framework/standalone/e2e/JackServer.cpp"
  "${PROJECT_SOURCE_DIR}/tests/framework/standalone/e2e/VirtualDesktop.cpp")
add_executable(corvid_daw_tests ${CORVID_DAW_TEST_SOURCES} ${CORVID_DAW_LV2_HOST_SOURCES} ${CORVID_DAW_SERVER_SOURCES}
  "${PROJECT_SOURCE_DIR}/tests/lv2/WavFile.cpp"
  "${PROJECT_SOURCE_DIR}/tests/lv2/CorvidRender.cpp"
  "${PROJECT_SOURCE_DIR}/tests/lv2/CorvidBundle.cpp"
  "${PROJECT_SOURCE_DIR}/tests/lv2/StateString.cpp")
target_include_directories(corvid_daw_tests PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
pkg_check_modules(CORVID_DAW_JACK REQUIRED IMPORTED_TARGET jack)
target_link_libraries(corvid_daw_tests PRIVATE PkgConfig::CORVID_DAW_LILV PkgConfig::CORVID_DAW_JACK corvid_test_xvfb X11::Xtst
  GTest::gtest GTest::gtest_main)
target_link_libraries(corvid_daw_tests PRIVATE corvid_warnings)
target_compile_definitions(corvid_daw_tests PRIVATE
  "CORVID_LV2_BUNDLE=\"${CORVID_LV2_BUNDLE}\""
  "CORVID_VST3_BUNDLE=\"${CORVID_VST3_BUNDLE}\""
  "CORVID_VST3_PRESETS=\"${CORVID_VST3_PRESETS_DIR}\""
  "CORVID_RENDER_EXECUTABLE=\"$<TARGET_FILE:corvid-render>\""
  "CORVID_DAW_LUA_DIR=\"${CMAKE_CURRENT_LIST_DIR}/lua\""
  "CORVID_DAW_SESSIONS_DIR=\"${CMAKE_CURRENT_LIST_DIR}/sessions\""
  "CORVID_ARDOUR_LUA=\"${CORVID_ARDOUR_LUA}\""
  "CORVID_ARDOUR_EXPORT=\"${CORVID_ARDOUR_EXPORT}\""
  "CORVID_ARDOUR_VST3_SCANNER=\"${CORVID_ARDOUR_VST3_SCANNER}\""
  "CORVID_ARDOUR_LIBRARY_DIR=\"${corvid_ardour_library_dir}\"")
add_dependencies(corvid_daw_tests Corvid_LV2 Corvid_VST3 Corvid_VST3_Presets corvid-render)
# One of these tests at a time: Ardour has crashed in its own code twice in a row at an export's
# start on a loaded fresh machine, so no two of its sessions compete (jalv's and the sandbox's own
# tests, a few seconds each, wait with them). Three tries of up to 40 s each fit in the timeout.
gtest_discover_tests(corvid_daw_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 200 RESOURCE_LOCK ardour)
