# Unit tests of the standalone framework's pure parts.
corvid_add_test_suite(corvid_standalone_tests DIRS framework/standalone)

# End to end: the real standalone program under a private Xvfb display and JACK dummy server.
corvid_add_test_suite(corvid_standalone_e2e_tests DIRS framework/standalone/e2e)
pkg_check_modules(CORVID_JACK REQUIRED IMPORTED_TARGET jack)
target_link_libraries(corvid_standalone_e2e_tests PRIVATE corvid_test_xvfb X11::Xtst PkgConfig::CORVID_JACK)
target_compile_definitions(corvid_standalone_e2e_tests PRIVATE
  CORVID_STANDALONE_EXECUTABLE="$<TARGET_FILE:Corvid_Standalone>"
  CORVID_VERSION_FILE="${PROJECT_SOURCE_DIR}/VERSION"
  CORVID_E2E_ARTEFACTS_DIR="${CMAKE_BINARY_DIR}/test-artefacts/standalone")
add_dependencies(corvid_standalone_e2e_tests Corvid_Standalone)

# An arm64 client of the x86-64 JACK server crashes (their shared memory differs), so a cross
# build's tests start Debian's jackd of the target architecture, unpacked into the build tree and
# run through qemu (tools/arm64/run-under-qemu.sh).
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(CORVID_TARGET_JACK_DIR "${CMAKE_BINARY_DIR}/jackd")
  execute_process(COMMAND "${PROJECT_SOURCE_DIR}/tools/arm64/unpack-jackd.sh" "${CORVID_TARGET_JACK_DIR}"
    OUTPUT_FILE "${CMAKE_BINARY_DIR}/jackd.log" ERROR_FILE "${CMAKE_BINARY_DIR}/jackd.log"
    RESULT_VARIABLE unpack_result)
  if(NOT unpack_result EQUAL 0)
    message(FATAL_ERROR "Unpacking the arm64 jackd failed; see ${CMAKE_BINARY_DIR}/jackd.log")
  endif()
  target_compile_definitions(corvid_standalone_e2e_tests PRIVATE
    CORVID_JACKD_EXECUTABLE="${CORVID_TARGET_JACK_DIR}/usr/bin/jackd"
    CORVID_JACK_DRIVER_DIR="${CORVID_TARGET_JACK_DIR}/drivers")
endif()
