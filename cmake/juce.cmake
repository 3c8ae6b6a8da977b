# JUCE, with our mends to it. A fault in the framework is mended by a patch in patches/juce/
# (unified diff, paths relative to the modules folder). Each patched module is copied into the
# build tree and patched there; every other module is linked in as it stands, so that all of
# JUCE is seen through one modules folder and no header can be found unpatched. The system's
# JUCE stays untouched, and a patch that no longer applies (a newer JUCE that has the fix)
# stops the configure with the patch's name.
set(CORVID_JUCE_VERSION 7.0.5)
set(CORVID_JUCE_PATCH_DIR "${PROJECT_SOURCE_DIR}/patches/juce")

include("${CMAKE_CURRENT_LIST_DIR}/juce-patching.cmake")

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
  corvid_prepare_patched_modules("${system_modules}" "${patches}" "${CMAKE_BINARY_DIR}/juce" modules_root)

  string(REPLACE "\${CMAKE_CURRENT_LIST_DIR}" "${system_dir}" config "${config}")
  string(REPLACE "${system_modules}" "${modules_root}" config "${config}")
  set(patched_config "${CMAKE_BINARY_DIR}/juce/JUCEConfig.cmake")
  file(WRITE "${patched_config}" "${config}")
  set(CORVID_PATCHED_JUCE_CONFIG "${patched_config}" PARENT_SCOPE)
endfunction()

corvid_load_juce()
# At file scope: the package defines targets, functions and cache variables for the whole project.
include("${CORVID_PATCHED_JUCE_CONFIG}")

# JUCE's own module units compile at -O1 where their speed does not matter: in builds whose
# binaries are only tested, never shipped (the sanitizer, coverage and FMA builds), and in test programs with
# a JUCE of their own (the JUCE VST3 hosts: corvid_build_juce_lightly). At -O3 they are most of such
# a build's compile time. Our own code keeps its level everywhere.
option(CORVID_TEST_ONLY_BUILD "The build's binaries are only tested, never shipped: compile JUCE's module units at -O1" OFF)
if(CORVID_SANITIZER OR CORVID_COVERAGE)
  set(CORVID_TEST_ONLY_BUILD ON)
endif()
file(GLOB corvid_juce_module_units "${JUCE_MODULES_DIR}/juce_*/juce_*.cpp")
set_property(SOURCE ${corvid_juce_module_units} DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY COMPILE_OPTIONS
  "$<$<OR:$<BOOL:${CORVID_TEST_ONLY_BUILD}>,$<BOOL:$<TARGET_PROPERTY:CORVID_LIGHT_JUCE>>>:-O1>")

function(corvid_build_juce_lightly target)
  set_target_properties(${target} PROPERTIES CORVID_LIGHT_JUCE ON)
endfunction()
