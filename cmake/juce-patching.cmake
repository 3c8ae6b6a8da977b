# Applying our patches to a copy of JUCE's modules (cmake/juce.cmake uses these; so does the test
# in tests/patches, on a small modules tree of its own).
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
      message(FATAL_ERROR "JUCE patch ${name} does not apply to this JUCE (${modules_root}):\n${output}\n"
                          "If this JUCE already has the fix, drop the patch; otherwise refresh it.")
    endif()
  endforeach()
endfunction()

# Builds <work_dir>/modules-<digest> afresh whenever the system's modules or a patch change: a copy
# of each module a patch touches, with the patches applied in order, and a link to every other
# module. The folder is named by a digest of the patch set, so that every module's sources have
# new paths and are compiled again when it changes: a copy keeps the system files' old times, and
# a module that a dropped patch no longer touches becomes a link to them, so neither would look
# newer than what was compiled from the patched copy.
function(corvid_prepare_patched_modules system_modules patches work_dir out_root)
  set(stamp_text "${system_modules}\n")
  set(patched_modules)
  foreach(patch IN LISTS patches)
    file(SHA256 "${patch}" digest)
    get_filename_component(name "${patch}" NAME) # not the folder: two checkouts name the same set alike
    string(APPEND stamp_text "${name} ${digest}\n")
    corvid_modules_patched_by("${patch}" modules)
    list(APPEND patched_modules ${modules})
  endforeach()
  string(SHA256 set_digest "${stamp_text}")
  string(SUBSTRING "${set_digest}" 0 12 set_digest)
  set(root "${work_dir}/modules-${set_digest}")
  set(${out_root} "${root}" PARENT_SCOPE)
  if(EXISTS "${root}/patches.stamp")
    return()
  endif()

  file(REMOVE_RECURSE "${work_dir}")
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
  file(WRITE "${root}/patches.stamp" "${stamp_text}")
  list(LENGTH patches count)
  message(STATUS "JUCE modules: ${root} (${count} patches applied)")
endfunction()

