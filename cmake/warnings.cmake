# Our own code builds warning-free at this level. A target made only of our code links
# corvid_warnings; where a target also compiles JUCE's module sources (the shared code, and hosts
# built on JUCE), the options go on our source files alone, through corvid_warn_on_sources, so
# that JUCE's own warnings do not drown ours.
set(CORVID_WARNING_OPTIONS -Wall -Wextra)

add_library(corvid_warnings INTERFACE)
target_compile_options(corvid_warnings INTERFACE ${CORVID_WARNING_OPTIONS})

function(corvid_warn_on_sources)
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${CORVID_WARNING_OPTIONS}")
endfunction()
