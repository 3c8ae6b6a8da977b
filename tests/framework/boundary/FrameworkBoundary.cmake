# What the build cannot say about the framework, the maker's reusable layer: that nothing under
# framework/ names the product (Corvid, or its namespace crvd), in code, strings or comments, and
# that no include climbs out of the framework folder with "..", which finds a file beside the
# including one whatever the include path holds. (Its library's include path reaches the framework
# alone, so an include of source/ by the root's path fails to build: FrameworkLibrary.cmake.)
# Only the framework's own files are read, so no compile is needed.
#
#   cmake -DFRAMEWORK_DIR=<folder> -P FrameworkBoundary.cmake
#
# prints one line per violation, "<file>:<line>: <rule>: <what>", and fails when there is any.

set(framework_boundary_product_names "corvid" "crvd")

# Appends to `out_var` the violations of one file of the framework in `dir`.
function(framework_boundary_violations_in dir file out_var)
  set(found ${${out_var}})
  file(READ "${dir}/${file}" content)
  # Characters that mean something in a CMake list are masked, so each line is one element.
  string(REPLACE "\\" "<backslash>" content "${content}")
  string(REPLACE ";" "<semicolon>" content "${content}")
  string(REPLACE "[" "<open>" content "${content}")
  string(REPLACE "]" "<close>" content "${content}")
  string(REPLACE "\r" "" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  get_filename_component(file_dir "${dir}/${file}" DIRECTORY)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      set(header "${CMAKE_MATCH_1}")
      if(header MATCHES "(^|/)\\.\\.(/|$)")
        get_filename_component(target "${header}" ABSOLUTE BASE_DIR "${file_dir}")
        string(FIND "${target}/" "${dir}/" at)
        if(NOT at EQUAL 0)
          list(APPEND found "${file}:${number}: climbs out of the framework: ${header}")
        endif()
      endif()
    endif()
    string(TOLOWER "${line}" lowered)
    foreach(name IN LISTS framework_boundary_product_names)
      if(lowered MATCHES "${name}")
        list(APPEND found "${file}:${number}: names the product: ${name}")
        break()
      endif()
    endforeach()
  endforeach()
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()

# Every violation in the C++ and CMake files under `dir`, as "<relative path>:<line>: ...".
function(framework_boundary_violations dir out_var)
  get_filename_component(dir "${dir}" ABSOLUTE)
  file(GLOB_RECURSE files RELATIVE "${dir}" LIST_DIRECTORIES false
    "${dir}/*.h" "${dir}/*.hpp" "${dir}/*.c" "${dir}/*.cc" "${dir}/*.cpp" "${dir}/*.cxx"
    "${dir}/*.m" "${dir}/*.mm" "${dir}/*.inl" "${dir}/*.cmake" "${dir}/CMakeLists.txt")
  list(SORT files)
  set(found)
  foreach(file IN LISTS files)
    framework_boundary_violations_in("${dir}" "${file}" found)
  endforeach()
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT IS_DIRECTORY "${FRAMEWORK_DIR}")
    message(FATAL_ERROR "FRAMEWORK_DIR '${FRAMEWORK_DIR}' is no folder")
  endif()
  framework_boundary_violations("${FRAMEWORK_DIR}" violations)
  if(violations)
    list(LENGTH violations count)
    string(REPLACE ";" "\n" report "${violations}")
    message(FATAL_ERROR "${count} line(s) in ${FRAMEWORK_DIR} reach into the product:\n${report}")
  endif()
endif()
