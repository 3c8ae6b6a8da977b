# Build-time settings of the update check.
#
# The origin of the maker's web site that serves /feeds/corvid/versions.json, e.g.
# -DCORVID_UPDATE_FEED_BASE_ADDRESS=https://updates.example.com for a release build. Empty (the
# default) switches the check off, so a default build contacts nobody.
set(CORVID_UPDATE_FEED_BASE_ADDRESS "" CACHE STRING
  "Origin (https://host[:port], no path) of the update feed; empty disables the update check")

if(NOT CORVID_UPDATE_FEED_BASE_ADDRESS STREQUAL "")
  # The value becomes a C string literal and the origin of every check: a plain origin only.
  if(NOT CORVID_UPDATE_FEED_BASE_ADDRESS MATCHES "^[Hh][Tt][Tt][Pp][Ss]?://[]A-Za-z0-9._:[-]+/*$")
    message(FATAL_ERROR "CORVID_UPDATE_FEED_BASE_ADDRESS must be an origin such as https://updates.example.com "
                        "(no path, query or user information), not '${CORVID_UPDATE_FEED_BASE_ADDRESS}'")
  endif()
  if(NOT CORVID_UPDATE_FEED_BASE_ADDRESS MATCHES "^[Hh][Tt][Tt][Pp][Ss]://")
    message(WARNING "CORVID_UPDATE_FEED_BASE_ADDRESS is not https: the feed would be read unprotected")
  endif()
endif()

target_compile_definitions(Corvid PRIVATE
  "CORVID_UPDATE_FEED_BASE_ADDRESS=\"${CORVID_UPDATE_FEED_BASE_ADDRESS}\"")
