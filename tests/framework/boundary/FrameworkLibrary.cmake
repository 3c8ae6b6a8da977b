# The framework library's include path reaches nothing of the product: through none of its folders
# does a header of source/ or the product's embedded-data header (BinaryData.h) resolve, so an
# include of either from a framework source fails to build.
#
#   cmake -DINCLUDES=<list> -P FrameworkLibrary.cmake
#
# names each folder that reaches the product, and fails when there is any.

function(framework_library_reaching_folders folders out_var)
  set(found "")
  foreach(folder IN LISTS folders)
    if(IS_DIRECTORY "${folder}/source")
      list(APPEND found "${folder} holds source/")
    endif()
    if(EXISTS "${folder}/BinaryData.h")
      list(APPEND found "${folder} holds BinaryData.h")
    endif()
  endforeach()
  set(${out_var} "${found}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  list(REMOVE_ITEM INCLUDES "") # generator expressions that chose nothing
  if(NOT INCLUDES)
    message(FATAL_ERROR "INCLUDES is empty: the library's include folders were not passed")
  endif()
  framework_library_reaching_folders("${INCLUDES}" reaching)
  if(reaching)
    string(REPLACE ";" "\n" report "${reaching}")
    message(FATAL_ERROR "the framework library's include path reaches the product:\n${report}")
  endif()
endif()
