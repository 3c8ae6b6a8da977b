# The mechanism that applies patches/juce to a copy of JUCE's modules.
add_test(NAME JucePatching.PatchesReachACopyAndAStalePatchStopsTheConfigure
  COMMAND "${CMAKE_COMMAND}" "-DPROJECT_ROOT=${PROJECT_SOURCE_DIR}"
          "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/juce-patching-test" -P "${PROJECT_SOURCE_DIR}/tests/patches/juce-patching-test.cmake")
