# The framework never reaches into the product. Both tests read files only: no compile.
add_test(NAME FrameworkBoundary.FrameworkReachesNothingOfTheProduct
  COMMAND "${CMAKE_COMMAND}" "-DFRAMEWORK_DIR=${PROJECT_SOURCE_DIR}/framework"
          -P "${CMAKE_CURRENT_LIST_DIR}/FrameworkBoundary.cmake")
add_test(NAME FrameworkBoundary.CheckCatchesEveryReachInItsFixture
  COMMAND "${CMAKE_COMMAND}" -P "${CMAKE_CURRENT_LIST_DIR}/FrameworkBoundaryTest.cmake")
