corvid_add_test_suite(corvid_front_panel_tests DIRS editor/frontpanel)
# The envelope lamp's test plays the drum bar that corvid-plots draws the guide's pictures from.
target_link_libraries(corvid_front_panel_tests PRIVATE corvid-plots-lib)
