# Unit tests of the standalone framework's pure parts.
corvid_add_test_suite(corvid_standalone_tests DIRS framework/standalone)

# End to end: the real standalone program under a private Xvfb display and JACK dummy server.
corvid_add_test_suite(corvid_standalone_e2e_tests DIRS framework/standalone/e2e)
pkg_check_modules(CORVID_JACK REQUIRED IMPORTED_TARGET jack)
target_link_libraries(corvid_standalone_e2e_tests PRIVATE corvid_test_xvfb X11::Xtst PkgConfig::CORVID_JACK)
target_compile_definitions(corvid_standalone_e2e_tests PRIVATE
  CORVID_STANDALONE_EXECUTABLE="$<TARGET_FILE:Corvid_Standalone>"
  CORVID_E2E_ARTEFACTS_DIR="${CMAKE_BINARY_DIR}/test-artefacts/standalone")
add_dependencies(corvid_standalone_e2e_tests Corvid_Standalone)
