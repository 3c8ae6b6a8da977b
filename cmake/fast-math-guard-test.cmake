# cmake -P, with COMPILER and SOURCE_DIR: the engine's channel state header compiles as it stands
# and stops the compile under -ffast-math, so a fast-math build that slips past the configure check
# still cannot produce an engine.
set(header "${SOURCE_DIR}/source/processor/chains/ChannelState.h")
foreach(mode IN ITEMS plain fast-math)
  set(extra)
  if(mode STREQUAL "fast-math")
    set(extra -ffast-math)
  endif()
  execute_process(
    COMMAND "${COMPILER}" -std=c++17 -fsyntax-only ${extra} -I "${SOURCE_DIR}" -x c++ -include "${header}" /dev/null
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(mode STREQUAL "plain" AND NOT result EQUAL 0)
    message(FATAL_ERROR "${header} does not compile on its own:\n${output}")
  endif()
  if(mode STREQUAL "fast-math" AND (result EQUAL 0 OR NOT output MATCHES "fast-math"))
    message(FATAL_ERROR "${header} compiled under -ffast-math without the guard's error:\n${output}")
  endif()
endforeach()
