# Fuzz targets. Their entry points, with the committed corpus and the inputs that once broke them,
# form a suite of the normal build; with CORVID_SANITIZER=fuzzer each target also becomes a
# libFuzzer executable, run by `make fuzz` (tools/fuzz/run-fuzzers.sh).
set(CORVID_FUZZ_TARGET_SOURCES
  "${CMAKE_CURRENT_LIST_DIR}/HardenedJsonTarget.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/VersionFeedTarget.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/WebUrlTarget.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/SemanticVersionTarget.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/ProcessorStateTarget.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/ComponentStateTarget.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/ComponentStateSplit.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/RenderInputTarget.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/FuzzedProcessor.cpp")

corvid_add_test_suite(corvid_fuzz_corpus_tests
  FILES "${CMAKE_CURRENT_LIST_DIR}/CorpusReplayTest.cpp"
        "${CMAKE_CURRENT_LIST_DIR}/ComponentStateSplitTest.cpp"
        ${CORVID_FUZZ_TARGET_SOURCES})
target_compile_definitions(corvid_fuzz_corpus_tests PRIVATE CORVID_FUZZ_DIR="${CMAKE_CURRENT_LIST_DIR}")
target_link_libraries(corvid_fuzz_corpus_tests PRIVATE corvid_render_input)

if(NOT CORVID_SANITIZER STREQUAL "fuzzer")
  return()
endif()

# One executable per target, named after its corpus folder; corvid_fuzz_targets builds them all.
# The targets are compiled once, into an object library that every executable links.
add_library(corvid_fuzz_target_objects OBJECT ${CORVID_FUZZ_TARGET_SOURCES})
corvid_link_shared_code(corvid_fuzz_target_objects)
target_include_directories(corvid_fuzz_target_objects PRIVATE "${PROJECT_SOURCE_DIR}/tests")
# Under libFuzzer the shared processors wait for their own threads to end (FuzzedProcessor.cpp).
target_compile_definitions(corvid_fuzz_target_objects PRIVATE CORVID_FUZZING_ENGINE=1)
target_link_libraries(corvid_fuzz_target_objects PRIVATE corvid_warnings)

add_custom_target(corvid_fuzz_targets)
foreach(pair IN ITEMS hardened_json:hardenedJson version_feed:versionFeed web_url:webUrl
                      semantic_version:semanticVersion processor_state:processorState
                      component_state:componentState render_input:renderInput)
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 function)
  add_executable(fuzz_${name} "${CMAKE_CURRENT_LIST_DIR}/LibFuzzerEntry.cpp" $<TARGET_OBJECTS:corvid_fuzz_target_objects>)
  corvid_link_shared_code(fuzz_${name})
  target_include_directories(fuzz_${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_compile_definitions(fuzz_${name} PRIVATE CORVID_FUZZ_TARGET=${function})
  target_link_libraries(fuzz_${name} PRIVATE corvid_render_input corvid_warnings)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
  add_dependencies(corvid_fuzz_targets fuzz_${name})
endforeach()
