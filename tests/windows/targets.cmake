# Tests of the Windows deliverables, run under Wine by `make test-windows`. Only the cross build
# includes this file (from cmake/windows.cmake); the Linux ctest run never sees these tests.
enable_testing()

# Debian ships GoogleTest's sources; build them with the cross compiler.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)

# Windows programs see the build tree through Wine's Z: drive, which maps the host's root folder.
set(CORVID_WINE_STANDALONE "Z:$<TARGET_FILE:Corvid_Standalone>")
set(CORVID_WINE_VST3_MODULE "Z:$<TARGET_FILE:Corvid_VST3>")
set(CORVID_WINE_SCREENSHOT "Z:${CMAKE_BINARY_DIR}/standalone-window.png")

file(GLOB CORVID_WINDOWS_TEST_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/windows/*.cpp")
add_executable(corvid_windows_tests ${CORVID_WINDOWS_TEST_SOURCES} "${PROJECT_SOURCE_DIR}/tests/windows/main/WindowsTestMain.cpp")
corvid_link_shared_code(corvid_windows_tests)
target_include_directories(corvid_windows_tests PRIVATE "${PROJECT_SOURCE_DIR}/tests")
target_link_libraries(corvid_windows_tests PRIVATE GTest::gtest version)
target_link_libraries(corvid_windows_tests PRIVATE corvid_warnings)
target_compile_definitions(corvid_windows_tests PRIVATE
  "CORVID_WINE_STANDALONE=\"${CORVID_WINE_STANDALONE}\""
  "CORVID_WINE_VST3_MODULE=\"${CORVID_WINE_VST3_MODULE}\""
  "CORVID_WINE_SCREENSHOT=\"${CORVID_WINE_SCREENSHOT}\"")
add_dependencies(corvid_windows_tests Corvid_Standalone Corvid_VST3)

# One fresh prefix per ctest run, made first; the tests then run one after another in it, each on
# a display of its own.
set(CORVID_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix")
set(CORVID_WINE_RUN "${PROJECT_SOURCE_DIR}/tests/windows/run-under-wine.sh" "${CORVID_WINE_PREFIX}")
add_test(NAME windows.prefix COMMAND "${PROJECT_SOURCE_DIR}/tests/windows/make-prefix.sh" "${CORVID_WINE_PREFIX}")
set_tests_properties(windows.prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 300)

function(corvid_add_wine_test name target)
  add_test(NAME ${name} COMMAND ${CORVID_WINE_RUN} "$<TARGET_FILE:${target}>" ${ARGN})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_prefix RESOURCE_LOCK wine_prefix TIMEOUT 600)
endfunction()

corvid_add_wine_test(windows.deliverables corvid_windows_tests)

# Our VST3 host test (tests/vst3/), built for Windows: the same tests, with the module opened the
# way a Windows host opens it, and the editor opened in a host window (tests/windows/host/),
# against the Windows Corvid.vst3.
set(CORVID_VST3_SDK_DIR "${JUCE_MODULES_DIR}/juce_audio_processors/format_types/VST3_SDK")
file(GLOB CORVID_VST3_HOST_TEST_SOURCES CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/tests/vst3/*.cpp" "${PROJECT_SOURCE_DIR}/tests/vst3/host/*.cpp")
# Linux-only parts have Windows counterparts in tests/windows/host/: opening the module, and the
# editor view (HWND instead of an embedded X11 window).
list(REMOVE_ITEM CORVID_VST3_HOST_TEST_SOURCES
  "${PROJECT_SOURCE_DIR}/tests/vst3/host/Vst3Module.cpp"
  "${PROJECT_SOURCE_DIR}/tests/vst3/EditorViewTest.cpp")
add_library(corvid_windows_vst3_sdk_interfaces STATIC
  "${CORVID_VST3_SDK_DIR}/pluginterfaces/base/funknown.cpp"
  "${CORVID_VST3_SDK_DIR}/pluginterfaces/base/coreiids.cpp"
  "${CORVID_VST3_SDK_DIR}/public.sdk/source/vst/vstinitiids.cpp")
target_include_directories(corvid_windows_vst3_sdk_interfaces SYSTEM PUBLIC "${CORVID_VST3_SDK_DIR}")

file(GLOB CORVID_WINDOWS_HOST_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/windows/host/*.cpp")
add_executable(corvid_windows_vst3_host_tests ${CORVID_VST3_HOST_TEST_SOURCES} ${CORVID_WINDOWS_HOST_SOURCES}
  "${PROJECT_SOURCE_DIR}/tests/windows/WindowCapture.cpp"
  "${PROJECT_SOURCE_DIR}/tests/windows/main/WindowsTestMain.cpp")
corvid_link_shared_code(corvid_windows_vst3_host_tests)
target_include_directories(corvid_windows_vst3_host_tests PRIVATE "${PROJECT_SOURCE_DIR}/tests")
target_link_libraries(corvid_windows_vst3_host_tests PRIVATE corvid_windows_vst3_sdk_interfaces GTest::gtest GTest::gmock)
target_link_libraries(corvid_windows_vst3_host_tests PRIVATE corvid_warnings)
target_compile_definitions(corvid_windows_vst3_host_tests PRIVATE
  "CORVID_VST3_BUNDLE=\"Z:$<GENEX_EVAL:$<TARGET_PROPERTY:Corvid_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>\"")
add_dependencies(corvid_windows_vst3_host_tests Corvid_VST3)
corvid_add_wine_test(windows.vst3_host corvid_windows_vst3_host_tests)

# JUCE's own VST3 hosting (tests/vst3/juce-host/), built for Windows. JUCE 7.0.5's Windows loader
# opens the DLL path inside the bundle, not the bundle folder, so that is the path it gets.
set(CORVID_JUCE_HOST_SOURCES
  "${PROJECT_SOURCE_DIR}/tests/vst3/juce-host/JuceHostMain.cpp"
  "${PROJECT_SOURCE_DIR}/tests/vst3/juce-host/JuceHostTest.cpp")
juce_add_console_app(corvid_windows_vst3_juce_host_tests PRODUCT_NAME "corvid_windows_vst3_juce_host_tests")
target_sources(corvid_windows_vst3_juce_host_tests PRIVATE ${CORVID_JUCE_HOST_SOURCES})
target_compile_definitions(corvid_windows_vst3_juce_host_tests PRIVATE
  JUCE_PLUGINHOST_VST3=1
  JUCE_WEB_BROWSER=0
  JUCE_USE_FLAC=0
  JUCE_USE_OGGVORBIS=0
  JUCE_INCLUDE_PNGLIB_CODE=0
  JUCE_INCLUDE_JPEGLIB_CODE=0
  JUCE_INCLUDE_ZLIB_CODE=0
  "CORVID_VST3_BUNDLE=\"${CORVID_WINE_VST3_MODULE}\"")
target_link_libraries(corvid_windows_vst3_juce_host_tests PRIVATE
  juce::juce_audio_processors
  juce::juce_recommended_config_flags
  PkgConfig::CORVID_SYSTEM_CODECS
  GTest::gtest)
corvid_warn_on_sources(${CORVID_JUCE_HOST_SOURCES})
add_dependencies(corvid_windows_vst3_juce_host_tests Corvid_VST3)
corvid_add_wine_test(windows.vst3_juce_host corvid_windows_vst3_juce_host_tests)

# The committed reference renders (tests/tools/reference/) made again by the Windows module, each
# in a process of its own: the module's first instance draws the noise table corvid-render's one
# processor drew. The VST3 host support is the host suite's, opening the module as Windows does.
set(CORVID_REFERENCE_CASES StereoDefaults MonoBrightAndLoud StereoMonoSumWithoutNoise)
file(GLOB CORVID_WINDOWS_REFERENCE_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/windows/reference/*.cpp")
file(GLOB CORVID_VST3_HOST_SUPPORT_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/vst3/host/*.cpp")
list(REMOVE_ITEM CORVID_VST3_HOST_SUPPORT_SOURCES "${PROJECT_SOURCE_DIR}/tests/vst3/host/Vst3Module.cpp")
add_executable(corvid_windows_reference_tests ${CORVID_WINDOWS_REFERENCE_SOURCES} ${CORVID_VST3_HOST_SUPPORT_SOURCES}
  "${PROJECT_SOURCE_DIR}/tests/windows/host/Vst3ModuleWindows.cpp"
  "${PROJECT_SOURCE_DIR}/tests/windows/main/WindowsTestMain.cpp")
corvid_link_shared_code(corvid_windows_reference_tests)
target_include_directories(corvid_windows_reference_tests PRIVATE "${PROJECT_SOURCE_DIR}/tests")
target_link_libraries(corvid_windows_reference_tests PRIVATE corvid_windows_vst3_sdk_interfaces GTest::gtest)
target_link_libraries(corvid_windows_reference_tests PRIVATE corvid_warnings)
target_compile_definitions(corvid_windows_reference_tests PRIVATE
  "CORVID_VST3_BUNDLE=\"Z:$<GENEX_EVAL:$<TARGET_PROPERTY:Corvid_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>\""
  "CORVID_WINE_REFERENCE_DIR=\"Z:${PROJECT_SOURCE_DIR}/tests/tools/reference\"")
add_dependencies(corvid_windows_reference_tests Corvid_VST3)
foreach(case IN LISTS CORVID_REFERENCE_CASES)
  corvid_add_wine_test(windows.reference_render.${case} corvid_windows_reference_tests
    "--gtest_filter=Cases/WindowsReferenceRender.ModuleOutputIsTheCommittedRenderBitForBit/${case}")
  # A filter that matched nothing would pass silently: the one test must have run and passed.
  set_tests_properties(windows.reference_render.${case} PROPERTIES PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 1 test\\.")
endforeach()
