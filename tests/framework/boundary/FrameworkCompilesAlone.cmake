# The framework's sources compile with the product out of reach: each is compiled (syntax only)
# in a staging folder that holds a copy of the framework alone, with the shared code's definitions
# and include folders less the product's own (the source tree's root and the product's embedded
# data), so an include of the product's headers by path from the root fails. (A path that climbs
# out with ".." is FrameworkBoundary.cmake's to report: it names every include of source/.)
#
#   cmake -DFRAMEWORK_DIR=<folder> -DFOLDERS=<sub-folders> -DSTAGE_DIR=<folder> -DCOMPILER=<c++>
#         -DDEFINITIONS=<list> -DINCLUDES=<list> -DPRODUCT_INCLUDES=<list> -P FrameworkCompilesAlone.cmake
#
# prints the compiler's report for each file that fails, and fails when there is any.

cmake_minimum_required(VERSION 3.22)

foreach(required IN ITEMS FRAMEWORK_DIR FOLDERS STAGE_DIR COMPILER)
  if("${${required}}" STREQUAL "")
    message(FATAL_ERROR "${required} is not set")
  endif()
endforeach()

# A copy of the framework's code at <stage>/framework: "framework/..." includes find the copy.
file(REMOVE_RECURSE "${STAGE_DIR}")
file(MAKE_DIRECTORY "${STAGE_DIR}/framework")
file(COPY "${FRAMEWORK_DIR}/" DESTINATION "${STAGE_DIR}/framework" FILES_MATCHING PATTERN "*.h" PATTERN "*.cpp")

set(arguments -fsyntax-only -std=gnu++17 "-I${STAGE_DIR}")
# Generator expressions that chose nothing leave empty entries.
list(REMOVE_ITEM DEFINITIONS "")
list(REMOVE_ITEM INCLUDES "")
list(REMOVE_DUPLICATES DEFINITIONS)
list(REMOVE_DUPLICATES INCLUDES)
foreach(definition IN LISTS DEFINITIONS)
  list(APPEND arguments "-D${definition}")
endforeach()
foreach(folder IN LISTS INCLUDES)
  if(NOT folder IN_LIST PRODUCT_INCLUDES)
    list(APPEND arguments "-I${folder}")
  endif()
endforeach()

set(failures "")
foreach(folder IN LISTS FOLDERS)
  file(GLOB sources RELATIVE "${STAGE_DIR}" "${STAGE_DIR}/framework/${folder}/*.cpp")
  if(NOT sources)
    message(FATAL_ERROR "no sources in ${FRAMEWORK_DIR}/${folder}")
  endif()
  list(SORT sources)
  foreach(source IN LISTS sources)
    execute_process(COMMAND "${COMPILER}" ${arguments} "${source}" WORKING_DIRECTORY "${STAGE_DIR}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
      list(APPEND failures "${source}")
      message("${source} does not compile without the product:\n${output}")
    endif()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "compiled without the product, these fail: ${failures}")
endif()
