# Instrumented builds. Each lives in a build folder of its own, chosen by a Make target
# (make test-asan, make test-tsan, make fuzz), so the normal build is never touched. The whole
# build is instrumented, JUCE and the VST3 module included, because a report often starts in one
# object and ends in another.
#
#   address  AddressSanitizer with UndefinedBehaviorSanitizer. The run-time settings in
#            tools/sanitizers/environment.sh make the first report end the process, so it fails
#            the test that caused it (UBSan stays recoverable only so that its suppression file,
#            which names third-party code, can apply).
#   thread   ThreadSanitizer.
#   fuzzer   libFuzzer coverage with AddressSanitizer and UndefinedBehaviorSanitizer (clang only);
#            tests/fuzz adds the fuzz targets.
set(CORVID_SANITIZER "" CACHE STRING "Instrument the whole build: address, thread or fuzzer; empty for none")
set_property(CACHE CORVID_SANITIZER PROPERTY STRINGS "" address thread fuzzer)

if(CORVID_SANITIZER STREQUAL "")
  return()
endif()

if(CORVID_SANITIZER STREQUAL "address")
  set(CORVID_SANITIZER_FLAGS -fsanitize=address,undefined)
elseif(CORVID_SANITIZER STREQUAL "thread")
  set(CORVID_SANITIZER_FLAGS -fsanitize=thread)
elseif(CORVID_SANITIZER STREQUAL "fuzzer")
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "CORVID_SANITIZER=fuzzer needs clang (libFuzzer), not ${CMAKE_CXX_COMPILER_ID}")
  endif()
  set(CORVID_SANITIZER_FLAGS -fsanitize=fuzzer-no-link,address,undefined)
else()
  message(FATAL_ERROR "CORVID_SANITIZER must be address, thread or fuzzer, not '${CORVID_SANITIZER}'")
endif()

# Frame pointers and line tables, so that every report names the file and line.
add_compile_options(${CORVID_SANITIZER_FLAGS} -fno-omit-frame-pointer -g1)
add_link_options(${CORVID_SANITIZER_FLAGS})

# JUCE opens libX11 at run time and closes it at shutdown, taking along the static data through
# which Xlib still reaches its buffers; LeakSanitizer, scanning at exit, would report those as
# leaks of an unknown module. Linking it keeps it loaded to the end, so nothing is lost.
if(NOT WIN32)
  add_link_options("LINKER:--push-state,--no-as-needed,-lX11,--pop-state")
endif()

# With clang the sanitizer and coverage run-times live in the executable alone; a plug-in module
# takes those symbols from the host that loads it, so its link must let them stay undefined (JUCE
# links its plug-in modules with --no-undefined).
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  function(corvid_let_plugin_modules_take_sanitizer_symbols_from_the_host)
    foreach(module IN ITEMS Corvid_VST3 Corvid_LV2)
      if(TARGET ${module})
        target_link_options(${module} PRIVATE "LINKER:-z,undefs")
      endif()
    endforeach()
  endfunction()
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL corvid_let_plugin_modules_take_sanitizer_symbols_from_the_host)
endif()
