# Torture tests through the loaded Corvid.vst3, as strict plug-in validators drive a plug-in: every
# sample rate and block size, sloppy lifecycles, parameters and state from other threads, the
# editor opened and closed under load, many instances. Every process() call counts the heap
# allocations it makes, so the suite replaces the allocator (support/AllocationCounter.cpp) and
# lives in its own executable. Editor tests run on an X server of their own.

# Built only where tests/vst3 builds its host (Linux, no update feed configured).
if(NOT TARGET corvid_vst3_sdk_interfaces)
  return()
endif()

corvid_add_test_suite(corvid_vst3_torture_tests DIRS vst3/host vst3/host/linux vst3/torture
  FILES "${PROJECT_SOURCE_DIR}/tests/support/AllocationCounter.cpp")
target_link_libraries(corvid_vst3_torture_tests PRIVATE corvid_vst3_sdk_interfaces corvid_test_xvfb ${CMAKE_DL_LIBS})
target_compile_definitions(corvid_vst3_torture_tests PRIVATE "CORVID_VST3_BUNDLE=\"${CORVID_VST3_BUNDLE}\"")
add_dependencies(corvid_vst3_torture_tests Corvid_VST3)
