# tools/offline-host: the shared code's processor driven as a host drives it (parameters, buses,
# prepare, blocks), for the tools, the tests and the benchmarks alike. Built only for the targets
# that link it.
file(GLOB CORVID_OFFLINE_HOST_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/offline-host/*.cpp")
add_library(corvid_offline_host STATIC EXCLUDE_FROM_ALL ${CORVID_OFFLINE_HOST_SOURCES})
corvid_link_shared_code(corvid_offline_host)
target_link_libraries(corvid_offline_host PRIVATE corvid_warnings)
