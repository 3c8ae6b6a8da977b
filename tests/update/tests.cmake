# The fetcher and the worker talk to loopback servers that the tests start themselves. Worker
# scenarios live in their own binary: each needs a fresh process-wide update status, and ctest
# runs every discovered test in a process of its own.
corvid_add_test_suite(corvid_update_fetcher_tests
  FILES "${PROJECT_SOURCE_DIR}/tests/update/JuceUpdateFetcherTest.cpp"
        "${PROJECT_SOURCE_DIR}/tests/update/LoopbackHttpServer.cpp")
corvid_add_test_suite(corvid_update_worker_tests
  FILES "${PROJECT_SOURCE_DIR}/tests/update/UpdateCheckWorkerTest.cpp"
        "${PROJECT_SOURCE_DIR}/tests/update/LoopbackHttpServer.cpp"
        "${PROJECT_SOURCE_DIR}/tests/update/FreshProcess.cpp")
