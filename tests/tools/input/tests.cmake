# What corvid-render reads of its INPUT (tools/corvid-render/input), on bytes built in memory. Not
# tied to the tools, so that the fuzz build builds and runs it under AddressSanitizer and
# UndefinedBehaviorSanitizer too.
corvid_add_test_suite(corvid_render_input_tests DIRS tools/input)
target_link_libraries(corvid_render_input_tests PRIVATE corvid_render_input)
