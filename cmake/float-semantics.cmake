# The engine's results are compared bit for bit: the two-lane chain against the per-channel chain,
# renders against committed references. Its float arithmetic is therefore fixed here instead of
# being left to the compiler's defaults or a packager's CXXFLAGS: no multiply and add contracted
# into one fused instruction (GCC contracts by default wherever -march offers FMA), no fast-math.
include("${CMAKE_CURRENT_LIST_DIR}/fast-math-flags.cmake")

# Fast-math reorders and drops roundings that no later flag can restore, so it is refused rather
# than overridden. source/processor/math/FloatSemantics.h refuses it again where the flags come from
# elsewhere.
set(corvid_flag_variables CMAKE_CXX_FLAGS CMAKE_CXX_COMPILER_ARG1)
foreach(config IN LISTS CMAKE_CONFIGURATION_TYPES CMAKE_BUILD_TYPE ITEMS Debug Release RelWithDebInfo MinSizeRel)
  string(TOUPPER "${config}" config)
  list(APPEND corvid_flag_variables CMAKE_CXX_FLAGS_${config})
endforeach()
list(REMOVE_DUPLICATES corvid_flag_variables)
foreach(variable IN LISTS corvid_flag_variables)
  corvid_fast_math_flags_in("${${variable}}" corvid_fast_math)
  if(corvid_fast_math)
    message(FATAL_ERROR "${variable} holds ${corvid_fast_math}, but Corvid's engine is compared bit for bit "
                        "and is never built with fast-math: take it out of ${variable} (CXXFLAGS sets CMAKE_CXX_FLAGS)")
  endif()
endforeach()

# Linked PUBLIC by the shared code target Corvid, so the wrappers, tests, tools, benchmarks and fuzz
# targets that compile engine headers get it too. Options of a linked target follow
# CMAKE_CXX_FLAGS on the command line, so a packager's -ffp-contract=fast is overridden.
add_library(corvid_float_semantics INTERFACE)
target_compile_options(corvid_float_semantics INTERFACE
  $<IF:$<CXX_COMPILER_ID:MSVC>,/fp:precise,-ffp-contract=off>)

if(CORVID_BUILD_TESTS)
  enable_testing()
  add_test(NAME FloatSemantics.FastMathFlagsAreRefused
    COMMAND "${CMAKE_COMMAND}" -P "${CMAKE_CURRENT_LIST_DIR}/fast-math-flags-test.cmake")
  # The guard is reached through the header the engine's stages share.
  add_test(NAME FloatSemantics.EngineHeadersRefuseFastMath
    COMMAND "${CMAKE_COMMAND}" -DCOMPILER=${CMAKE_CXX_COMPILER} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -P "${CMAKE_CURRENT_LIST_DIR}/fast-math-guard-test.cmake")
endif()
