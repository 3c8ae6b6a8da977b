# JUCE, with our mends to it. A fault in the framework is mended by a patch in patches/juce/
# (unified diff, paths relative to the modules folder). Each patched module is copied into the
# build tree and patched there; every other module is linked in as it stands, so that all of
# JUCE is seen through one modules folder and no header can be found unpatched. The system's
# JUCE stays untouched, and a patch that no longer applies (a newer JUCE that has the fix)
# stops the configure with the patch's name.
set(CORVID_JUCE_VERSION 7.0.5)
set(CORVID_JUCE_PATCH_DIR "${PROJECT_SOURCE_DIR}/patches/juce")

# Debian's JUCE package (a cross build's toolchain file may point JUCE_DIR at the build machine's).
function(corvid_locate_system_juce out_dir)
  set(candidates)
  if(JUCE_DIR)
    list(APPEND candidates "${JUCE_DIR}")
  endif()
  file(GLOB system_dirs /usr/lib/*-linux-gnu/cmake/JUCE-${CORVID_JUCE_VERSION} /usr/lib/cmake/JUCE-${CORVID_JUCE_VERSION})
  list(APPEND candidates ${system_dirs})
  foreach(dir IN LISTS candidates)
    if(EXISTS "${dir}/JUCEConfig.cmake" AND EXISTS "${dir}/JUCEConfigVersion.cmake")
      set(${out_dir} "${dir}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "JUCE ${CORVID_JUCE_VERSION}'s CMake package was not found (looked in: ${candidates}); "
                      "install juce-modules-source, or set JUCE_DIR")
endfunction()

# The modules a patch changes: the first folder of every file it writes.
function(corvid_modules_patched_by patch out_modules)
  file(STRINGS "${patch}" targets REGEX "^\\+\\+\\+ ")
  set(modules)
  foreach(line IN LISTS targets)
    if(NOT line MATCHES "^\\+\\+\\+ [^/]+/(juce_[a-z0-9_]+)/")
      message(FATAL_ERROR "${patch}: '${line}' does not name a file inside a JUCE module (b/juce_.../...)")
    endif()
    list(APPEND modules "${CMAKE_MATCH_1}")
  endforeach()
  list(REMOVE_DUPLICATES modules)
  set(${out_modules} "${modules}" PARENT_SCOPE)
endfunction()

function(corvid_apply_juce_patch patch modules_root)
  get_filename_component(name "${patch}" NAME)
  foreach(mode IN ITEMS --dry-run "")
    execute_process(
      COMMAND patch -p1 --forward --batch --no-backup-if-mismatch ${mode} -d "${modules_root}" -i "${patch}"
      RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "patches/juce/${name} does not apply to this JUCE (${modules_root}):\n${output}\n"
                          "If this JUCE already has the fix, drop the patch; otherwise refresh it.")
    endif()
  endforeach()
endfunction()

# Builds <build>/juce/modules afresh whenever the system's modules or a patch change.
function(corvid_prepare_patched_modules system_modules patches out_root)
  set(root "${CMAKE_BINARY_DIR}/juce/modules")
  set(stamp_text "${system_modules}\n")
  set(patched_modules)
  foreach(patch IN LISTS patches)
    file(SHA256 "${patch}" digest)
    string(APPEND stamp_text "${patch} ${digest}\n")
    corvid_modules_patched_by("${patch}" modules)
    list(APPEND patched_modules ${modules})
  endforeach()
  set(${out_root} "${root}" PARENT_SCOPE)

  set(stamp "${CMAKE_BINARY_DIR}/juce/patches.stamp")
  if(EXISTS "${stamp}" AND EXISTS "${root}")
    file(READ "${stamp}" previous)
    if(previous STREQUAL stamp_text)
      return()
    endif()
  endif()

  file(REMOVE_RECURSE "${CMAKE_BINARY_DIR}/juce")
  file(MAKE_DIRECTORY "${root}")
  file(GLOB modules RELATIVE "${system_modules}" "${system_modules}/juce_*")
  foreach(module IN LISTS modules)
    if(module IN_LIST patched_modules)
      file(COPY "${system_modules}/${module}" DESTINATION "${root}")
    else()
      file(CREATE_LINK "${system_modules}/${module}" "${root}/${module}" SYMBOLIC)
    endif()
  endforeach()
  foreach(patch IN LISTS patches)
    corvid_apply_juce_patch("${patch}" "${root}")
  endforeach()
  file(WRITE "${stamp}" "${stamp_text}")
  list(LENGTH patches count)
  message(STATUS "JUCE modules: ${root} (${count} patches applied)")
endfunction()

# Loads the system's JUCE package with its modules taken from the patched folder.
function(corvid_load_juce)
  corvid_locate_system_juce(system_dir)
  include("${system_dir}/JUCEConfigVersion.cmake")
  if(PACKAGE_VERSION VERSION_LESS CORVID_JUCE_VERSION)
    message(FATAL_ERROR "JUCE ${CORVID_JUCE_VERSION} or newer is needed; ${system_dir} is ${PACKAGE_VERSION}")
  endif()

  file(READ "${system_dir}/JUCEConfig.cmake" config)
  if(NOT config MATCHES "set\\(JUCE_MODULES_DIR \"([^\"]+)\"")
    message(FATAL_ERROR "${system_dir}/JUCEConfig.cmake does not say where JUCE's modules are")
  endif()
  set(system_modules "${CMAKE_MATCH_1}")

  file(GLOB patches "${CORVID_JUCE_PATCH_DIR}/*.patch")
  list(SORT patches)
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               "${CORVID_JUCE_PATCH_DIR}" ${patches})
  corvid_prepare_patched_modules("${system_modules}" "${patches}" modules_root)

  string(REPLACE "\${CMAKE_CURRENT_LIST_DIR}" "${system_dir}" config "${config}")
  string(REPLACE "${system_modules}" "${modules_root}" config "${config}")
  set(patched_config "${CMAKE_BINARY_DIR}/juce/JUCEConfig.cmake")
  file(WRITE "${patched_config}" "${config}")
  set(CORVID_PATCHED_JUCE_CONFIG "${patched_config}" PARENT_SCOPE)
endfunction()

corvid_load_juce()
# At file scope: the package defines targets, functions and cache variables for the whole project.
include("${CORVID_PATCHED_JUCE_CONFIG}")
