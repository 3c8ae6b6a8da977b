# Tests of the Windows deliverables, run under Wine by `make test-windows`. Only the cross build
# includes this file (from cmake/windows.cmake); the Linux ctest run never sees these tests.
enable_testing()

# Debian ships GoogleTest's sources; build them with the cross compiler.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)

include("${PROJECT_SOURCE_DIR}/cmake/test-programs.cmake")
include("${PROJECT_SOURCE_DIR}/cmake/vst3-test-hosts.cmake")

# Windows programs see the build tree through Wine's Z: drive, which maps the host's root folder.
set(CORVID_WINE_STANDALONE "Z:$<TARGET_FILE:Corvid_Standalone>")
set(CORVID_WINE_VST3_BUNDLE "Z:${CORVID_VST3_BUNDLE}")
set(CORVID_WINE_VST3_MODULE "Z:$<TARGET_FILE:Corvid_VST3>")
set(CORVID_WINE_SCREENSHOT "Z:${CMAKE_BINARY_DIR}/standalone-window.png")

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

# A test program of the Windows deliverables, with the Windows test main.
function(corvid_add_windows_test_program name)
  corvid_add_test_program(${name} ${ARGN} MAIN "${PROJECT_SOURCE_DIR}/tests/windows/main/WindowsTestMain.cpp")
endfunction()

corvid_add_windows_test_program(corvid_windows_tests DIRS windows)
target_link_libraries(corvid_windows_tests PRIVATE version)
target_compile_definitions(corvid_windows_tests PRIVATE
  "CORVID_WINE_STANDALONE=\"${CORVID_WINE_STANDALONE}\""
  "CORVID_WINE_VST3_MODULE=\"${CORVID_WINE_VST3_MODULE}\""
  "CORVID_WINE_SCREENSHOT=\"${CORVID_WINE_SCREENSHOT}\"")
add_dependencies(corvid_windows_tests Corvid_Standalone Corvid_VST3)
corvid_add_wine_test(windows.deliverables corvid_windows_tests)

# Our VST3 host test (tests/vst3/), built for Windows: the same tests, with the module opened the
# way a Windows host opens it, and the editor opened in a host window (tests/windows/host/),
# against the Windows Corvid.vst3. The Linux counterparts are in tests/vst3/linux and
# tests/vst3/host/linux.
corvid_add_windows_test_program(corvid_windows_vst3_host_tests DIRS vst3 vst3/host windows/host
  FILES "${PROJECT_SOURCE_DIR}/tests/windows/WindowCapture.cpp" "${PROJECT_SOURCE_DIR}/tests/windows/SynthesisedInput.cpp")
target_link_libraries(corvid_windows_vst3_host_tests PRIVATE corvid_vst3_sdk_interfaces)
target_compile_definitions(corvid_windows_vst3_host_tests PRIVATE "CORVID_VST3_BUNDLE=\"${CORVID_WINE_VST3_BUNDLE}\"")
add_dependencies(corvid_windows_vst3_host_tests Corvid_VST3)
corvid_add_wine_test(windows.vst3_host corvid_windows_vst3_host_tests)

# JUCE's own VST3 hosting (tests/vst3/juce-host/), built for Windows. JUCE 7.0.5's Windows loader
# opens the DLL path inside the bundle, not the bundle folder, so that is the path it gets.
corvid_add_vst3_juce_host_tests(corvid_windows_vst3_juce_host_tests "${CORVID_WINE_VST3_MODULE}")
corvid_add_wine_test(windows.vst3_juce_host corvid_windows_vst3_juce_host_tests)

# The committed reference renders (tests/tools/reference/) made again by the Windows module, each
# in a process of its own: the module's first instance draws the noise table corvid-render's one
# processor drew. The VST3 host support is the host suite's, opening the module as Windows does.
set(CORVID_REFERENCE_CASES StereoDefaults MonoBrightAndLoud StereoMonoSumWithoutNoise)
corvid_add_windows_test_program(corvid_windows_reference_tests DIRS windows/reference vst3/host
  FILES "${PROJECT_SOURCE_DIR}/tests/windows/host/Vst3ModuleWindows.cpp")
target_link_libraries(corvid_windows_reference_tests PRIVATE corvid_vst3_sdk_interfaces)
target_compile_definitions(corvid_windows_reference_tests PRIVATE
  "CORVID_VST3_BUNDLE=\"${CORVID_WINE_VST3_BUNDLE}\""
  "CORVID_WINE_REFERENCE_DIR=\"Z:${PROJECT_SOURCE_DIR}/tests/tools/reference\"")
add_dependencies(corvid_windows_reference_tests Corvid_VST3)
foreach(case IN LISTS CORVID_REFERENCE_CASES)
  corvid_add_wine_test(windows.reference_render.${case} corvid_windows_reference_tests
    "--gtest_filter=Cases/WindowsReferenceRender.ModuleOutputIsTheCommittedRenderBitForBit/${case}")
  # A filter that matched nothing would pass silently: the one test must have run and passed.
  set_tests_properties(windows.reference_render.${case} PROPERTIES PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 1 test\\.")
endforeach()
