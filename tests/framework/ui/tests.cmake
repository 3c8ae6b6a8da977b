corvid_add_test_suite(corvid_ui_tests DIRS framework/ui)
# Keyboard focus needs a desktop window: these run against an X server of their own.
corvid_add_test_suite(corvid_ui_focus_tests DIRS framework/ui/focus)
target_link_libraries(corvid_ui_focus_tests PRIVATE corvid_test_xvfb)
