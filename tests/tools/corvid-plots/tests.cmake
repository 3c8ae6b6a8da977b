# corvid-plots' measurements, in-process: the numbers the guide's pictures are drawn from.
if(TARGET corvid-plots-lib)
  corvid_add_test_suite(corvid_plots_tests DIRS tools/corvid-plots)
  target_link_libraries(corvid_plots_tests PRIVATE corvid-plots-lib)
endif()
