# The framework never reaches into the product. The first two tests read files only.
add_test(NAME FrameworkBoundary.FrameworkReachesNothingOfTheProduct
  COMMAND "${CMAKE_COMMAND}" "-DFRAMEWORK_DIR=${PROJECT_SOURCE_DIR}/framework"
          -P "${CMAKE_CURRENT_LIST_DIR}/FrameworkBoundary.cmake")
add_test(NAME FrameworkBoundary.CheckCatchesEveryReachInItsFixture
  COMMAND "${CMAKE_COMMAND}" -P "${CMAKE_CURRENT_LIST_DIR}/FrameworkBoundaryTest.cmake")

# The framework compiles without the product: its sources, seen from a folder that holds the
# framework alone, with the shared code's definitions and include folders less the product's.
# Syntax only, so nothing is built twice.
file(GLOB CORVID_FRAMEWORK_FOLDERS LIST_DIRECTORIES true RELATIVE "${PROJECT_SOURCE_DIR}/framework"
  "${PROJECT_SOURCE_DIR}/framework/*")
set(corvid_framework_code_folders "")
foreach(folder IN LISTS CORVID_FRAMEWORK_FOLDERS)
  file(GLOB folder_sources "${PROJECT_SOURCE_DIR}/framework/${folder}/*.cpp")
  if(folder_sources)
    list(APPEND corvid_framework_code_folders "${folder}")
  endif()
endforeach()
add_test(NAME FrameworkBoundary.FrameworkCompilesWithoutTheProduct
  COMMAND "${CMAKE_COMMAND}" "-DFRAMEWORK_DIR=${PROJECT_SOURCE_DIR}/framework"
          "-DFOLDERS=${corvid_framework_code_folders}"
          "-DSTAGE_DIR=${CMAKE_CURRENT_BINARY_DIR}/framework-alone"
          "-DCOMPILER=${CMAKE_CXX_COMPILER}"
          "-DDEFINITIONS=$<TARGET_PROPERTY:Corvid,COMPILE_DEFINITIONS>"
          "-DINCLUDES=$<TARGET_PROPERTY:Corvid,INCLUDE_DIRECTORIES>"
          "-DPRODUCT_INCLUDES=${PROJECT_SOURCE_DIR};$<TARGET_PROPERTY:CorvidBinaryData,INTERFACE_INCLUDE_DIRECTORIES>"
          -P "${CMAKE_CURRENT_LIST_DIR}/FrameworkCompilesAlone.cmake")
add_test(NAME FrameworkBoundary.CompileCheckFailsWhatReachesTheProduct
  COMMAND "${CMAKE_COMMAND}" "-DCOMPILER=${CMAKE_CXX_COMPILER}" "-DSOURCE_ROOT=${PROJECT_SOURCE_DIR}"
          "-DSTAGE_DIR=${CMAKE_CURRENT_BINARY_DIR}/framework-alone-fixture"
          -P "${CMAKE_CURRENT_LIST_DIR}/FrameworkCompilesAloneTest.cmake")
