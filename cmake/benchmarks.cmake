# Benchmarks are their own executables in benchmarks/, built only by `make bench`.
find_package(benchmark REQUIRED)
include("${CMAKE_CURRENT_LIST_DIR}/test-support.cmake")

# corvid-bench: the engine's processBlock against juce::dsp::LadderFilter, side by side in one
# run. juce_dsp is the reference only, so its one source file is compiled here and nowhere else.
file(GLOB CORVID_BENCH_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/benchmarks/*.cpp")
get_target_property(CORVID_JUCE_DSP_SOURCES juce_dsp INTERFACE_JUCE_MODULE_SOURCES)
add_executable(corvid-bench ${CORVID_BENCH_SOURCES} ${CORVID_JUCE_DSP_SOURCES})
corvid_link_shared_code(corvid-bench)
target_compile_definitions(corvid-bench PRIVATE JUCE_MODULE_AVAILABLE_juce_dsp=1)
# The editor-memory step opens the editor on a private Xvfb (tests/support), never on a display
# the bench does not own: a server that goes away mid-run makes Xlib end the process with status 1.
target_link_libraries(corvid-bench PRIVATE corvid_offline_host corvid_test_xvfb benchmark::benchmark)
corvid_warn_on_sources(${CORVID_BENCH_SOURCES})
# tools/run-benchmarks.sh runs every executable in this folder.
set_target_properties(corvid-bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/benchmarks")
