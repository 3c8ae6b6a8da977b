# Release packaging. The feed test runs in every ctest run on a feed the packaging script writes
# into the build tree; `make test-package` runs it again on dist/'s feed. The installed-bundle host
# tests are the VST3 and LV2 host suites relinked with the bundle paths of a throwaway install
# root, so the very tests that pass on the build tree run on what the Debian package installs.
# They are built only by `make test-package` (target corvid_packaging_tests).

set(CORVID_PACKAGING_FEED "${CMAKE_BINARY_DIR}/packaging-feed/feeds/corvid/versions.json")
add_executable(corvid_packaging_feed_tests
  "${CMAKE_CURRENT_LIST_DIR}/ReleaseFeedTest.cpp" "${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp")
corvid_link_shared_code(corvid_packaging_feed_tests)
target_include_directories(corvid_packaging_feed_tests PRIVATE "${PROJECT_SOURCE_DIR}/tests")
target_link_libraries(corvid_packaging_feed_tests PRIVATE GTest::gtest)
target_link_libraries(corvid_packaging_feed_tests PRIVATE corvid_warnings)
add_test(NAME packaging.feed_written
  COMMAND "${PROJECT_SOURCE_DIR}/tools/package/make-feed.sh" "${CMAKE_BINARY_DIR}/packaging-feed"
          "https://downloads.quarrylane.invalid/corvid/${PROJECT_VERSION}")
set_tests_properties(packaging.feed_written PROPERTIES FIXTURES_SETUP packaging_feed)
gtest_discover_tests(corvid_packaging_feed_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 60
  FIXTURES_REQUIRED packaging_feed ENVIRONMENT "CORVID_FEED_FILE=${CORVID_PACKAGING_FEED}")

# Where tests/packaging/run-tests.sh installs the Debian package.
set(CORVID_PACKAGING_ROOT "${CMAKE_BINARY_DIR}/packaging-root")

# A copy of a host suite: every object of the original except the files that name the bundle,
# which are compiled again with the installed paths.
function(corvid_add_installed_copy name original)
  cmake_parse_arguments(ARG "" "" "RECOMPILE;DEFINITIONS;LIBRARIES" ${ARGN})
  set(objects "$<TARGET_OBJECTS:${original}>")
  foreach(source IN LISTS ARG_RECOMPILE)
    get_filename_component(source_name "${source}" NAME)
    string(REPLACE "." "\\." source_pattern "${source_name}")
    set(objects "$<FILTER:${objects},EXCLUDE,/${source_pattern}\\.o$>")
  endforeach()
  add_executable(${name} EXCLUDE_FROM_ALL ${ARG_RECOMPILE} ${objects})
  target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${original},INCLUDE_DIRECTORIES>)
  # The originals' own definitions are the paths replaced here; the rest come with the libraries.
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  target_compile_options(${name} PRIVATE $<TARGET_PROPERTY:${original},COMPILE_OPTIONS>)
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
  add_dependencies(${name} ${original})
endfunction()

# The host suites are defined by tests/vst3 and tests/lv2, which may be read after this file.
function(corvid_add_installed_host_tests)
  set(copies "")
  if(TARGET corvid_vst3_host_tests)
    corvid_add_installed_copy(corvid_installed_vst3_host_tests corvid_vst3_host_tests
      RECOMPILE "${PROJECT_SOURCE_DIR}/tests/vst3/host/TestModule.cpp" "${PROJECT_SOURCE_DIR}/tests/vst3/linux/PresetFilesTest.cpp"
      DEFINITIONS "CORVID_VST3_BUNDLE=\"${CORVID_PACKAGING_ROOT}/usr/lib/vst3/Corvid.vst3\""
                  "CORVID_VST3_PRESETS=\"${CORVID_PACKAGING_ROOT}/usr/share/vst3/presets/Quarry Lane Systems/Corvid\""
      LIBRARIES Corvid corvid_offline_host corvid_vst3_sdk_interfaces GTest::gtest GTest::gmock ${CMAKE_DL_LIBS})
    list(APPEND copies corvid_installed_vst3_host_tests)
  endif()
  if(TARGET corvid_lv2_tests)
    corvid_add_installed_copy(corvid_installed_lv2_tests corvid_lv2_tests
      RECOMPILE "${PROJECT_SOURCE_DIR}/tests/lv2/CorvidBundle.cpp" "${PROJECT_SOURCE_DIR}/tests/lv2/CorvidRender.cpp"
      DEFINITIONS "CORVID_LV2_BUNDLE=\"${CORVID_PACKAGING_ROOT}/usr/lib/lv2/Corvid.lv2\""
                  "CORVID_RENDER_EXECUTABLE=\"${CORVID_PACKAGING_ROOT}/usr/bin/corvid-render\""
      LIBRARIES PkgConfig::CORVID_LILV GTest::gtest corvid_test_child_process)
    list(APPEND copies corvid_installed_lv2_tests)
  endif()
  add_custom_target(corvid_packaging_tests DEPENDS corvid_packaging_feed_tests ${copies})
endfunction()
cmake_language(DEFER CALL corvid_add_installed_host_tests)
