# Our own code (source/, framework/, tools/, tests/, benchmarks/) builds warning-free at JUCE's
# recommended level plus -Wconversion, and a warning in it fails the build. A target made only of
# our code links corvid_warnings; where a target also compiles JUCE's module sources (the shared
# code, and hosts built on JUCE), the options go on our source files alone, through
# corvid_warn_on_sources. JUCE's headers are system headers (corvid_juce_headers, cmake/plugin.cmake),
# so their warnings are not ours.
option(CORVID_WARNINGS_AS_ERRORS "A warning in our own code fails the build" ON)
set(CORVID_WARNING_OPTIONS
  "$<TARGET_PROPERTY:juce_recommended_warning_flags,INTERFACE_COMPILE_OPTIONS>" # JUCEHelperTargets.cmake
  -Wconversion
  # The engine marks its rare branches [[unlikely]], a C++20 attribute that GCC and Clang both honour
  # in C++17; Clang's -Wpedantic reports it as an extension.
  $<$<CXX_COMPILER_ID:Clang>:-Wno-c++20-attribute-extensions>
  $<$<BOOL:${CORVID_WARNINGS_AS_ERRORS}>:-Werror>)

add_library(corvid_warnings INTERFACE)
target_compile_options(corvid_warnings INTERFACE ${CORVID_WARNING_OPTIONS})

function(corvid_warn_on_sources)
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${CORVID_WARNING_OPTIONS}")
endfunction()
