# The Makefile's own targets.
add_test(NAME Makefile.CleanRemovesEveryFolderItsTargetsBuildIn
  COMMAND bash "${PROJECT_SOURCE_DIR}/tests/build/make-clean-test.sh" "${PROJECT_SOURCE_DIR}"
          "${CMAKE_CURRENT_BINARY_DIR}/make-clean-test")
