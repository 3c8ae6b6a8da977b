# The front panel in a window on a desktop of its own (an X server per process): pointer, keyboard
# focus, typing and accessibility need a real window.
corvid_add_test_suite(corvid_front_panel_desktop_tests DIRS editor/desktop)
target_link_libraries(corvid_front_panel_desktop_tests PRIVATE corvid_test_xvfb)
