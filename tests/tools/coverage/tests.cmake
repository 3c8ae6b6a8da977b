# The coverage run's own scripts (tools/coverage), on tracefiles written for the purpose.
add_test(NAME CoverageScripts.ReportUnrunLinesAndSumEachFolder
  COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/coverage-scripts-test.sh" "${PROJECT_SOURCE_DIR}"
          "${CMAKE_CURRENT_BINARY_DIR}/coverage-scripts-test")
