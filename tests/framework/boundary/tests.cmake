# The framework never reaches into the product. Its library's include path holds the framework
# alone (cmake/framework-library.cmake), so the build refuses an include of the product's headers;
# these tests show it does, and check by reading the framework's files what the build cannot: that
# it never names the product and never climbs out of its folder.
add_test(NAME FrameworkBoundary.FrameworkReachesNothingOfTheProduct
  COMMAND "${CMAKE_COMMAND}" "-DFRAMEWORK_DIR=${PROJECT_SOURCE_DIR}/framework"
          -P "${CMAKE_CURRENT_LIST_DIR}/FrameworkBoundary.cmake")
add_test(NAME FrameworkBoundary.CheckCatchesEveryReachInItsFixture
  COMMAND "${CMAKE_COMMAND}" -P "${CMAKE_CURRENT_LIST_DIR}/FrameworkBoundaryTest.cmake")
add_test(NAME FrameworkBoundary.LibraryIncludePathReachesNothingOfTheProduct
  COMMAND "${CMAKE_COMMAND}" "-DINCLUDES=$<TARGET_PROPERTY:keel,INCLUDE_DIRECTORIES>"
          -P "${CMAKE_CURRENT_LIST_DIR}/FrameworkLibrary.cmake")
add_test(NAME FrameworkBoundary.FrameworkSourceIncludingTheProductFailsToBuild
  COMMAND "${CMAKE_COMMAND}" "-DCOMPILER=${CMAKE_CXX_COMPILER}" "-DGENERATOR=${CMAKE_GENERATOR}"
          "-DPROJECT_CMAKE_DIR=${PROJECT_SOURCE_DIR}/cmake" "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/framework-library-fixture"
          -P "${CMAKE_CURRENT_LIST_DIR}/FrameworkLibraryTest.cmake")
