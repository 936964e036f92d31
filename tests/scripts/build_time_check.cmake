# The About box's time comes from SOURCE_DATE_EPOCH when it is set, in UTC.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/BuildTime.cmake)
pellora_build_time(time)
if(NOT time STREQUAL "2023-11-14 22:13:20")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH=1700000000 gave the build time '${time}'")
endif()
