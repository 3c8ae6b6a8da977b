# What the command-line tools share: numbers read from text, PNG files written.
if(TARGET corvid_tools_common)
  corvid_add_test_suite(corvid_tools_common_tests DIRS tools/common)
  target_link_libraries(corvid_tools_common_tests PRIVATE corvid_tools_common)
endif()
