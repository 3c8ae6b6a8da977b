# The shared test helpers themselves, without JUCE, as the lilv host suites use them.
add_executable(corvid_test_support_tests "${CMAKE_CURRENT_LIST_DIR}/ChildProcessTest.cpp")
target_link_libraries(corvid_test_support_tests PRIVATE corvid_test_child_process GTest::gtest GTest::gtest_main corvid_warnings)
gtest_discover_tests(corvid_test_support_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 60)
