# corvid-snapshot run as tools/make-docs.sh runs it: what its pictures show, against the editor's
# own layout in-process.
if(TARGET corvid-snapshot)
  corvid_add_test_suite(corvid_snapshot_tests DIRS tools/corvid-snapshot)
  target_link_libraries(corvid_snapshot_tests PRIVATE corvid_test_child_process)
  add_dependencies(corvid_snapshot_tests corvid-snapshot)
  target_compile_definitions(corvid_snapshot_tests PRIVATE CORVID_SNAPSHOT_EXECUTABLE="$<TARGET_FILE:corvid-snapshot>")
endif()
