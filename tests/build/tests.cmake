# The build's own rules: the Makefile's targets and the warnings on our code.
add_test(NAME Makefile.CleanRemovesEveryFolderItsTargetsBuildIn
  COMMAND bash "${PROJECT_SOURCE_DIR}/tests/build/make-clean-test.sh" "${PROJECT_SOURCE_DIR}"
          "${CMAKE_CURRENT_BINARY_DIR}/make-clean-test")

# A warning in our code fails the build, JUCE's do not (cmake/warnings.cmake).
add_test(NAME Warnings.AWarningInOurCodeFailsTheBuild
  COMMAND "${CMAKE_COMMAND}" "-DCOMPILER=${CMAKE_CXX_COMPILER}" "-DGENERATOR=${CMAKE_GENERATOR}"
          "-DPROJECT_CMAKE_DIR=${PROJECT_SOURCE_DIR}/cmake" "-DJUCE_HELPER_TARGETS=${JUCE_CMAKE_UTILS_DIR}/JUCEHelperTargets.cmake"
          "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/warnings-fixture" -P "${CMAKE_CURRENT_LIST_DIR}/WarningsTest.cmake")

# Our C++ is in the style .clang-format states, and the check refuses a file that is not.
add_test(NAME Format.OurSourcesAreInTheStyleOfClangFormat
  COMMAND bash "${PROJECT_SOURCE_DIR}/tests/build/format-test.sh" "${PROJECT_SOURCE_DIR}"
          "${CMAKE_CURRENT_BINARY_DIR}/format-test")
