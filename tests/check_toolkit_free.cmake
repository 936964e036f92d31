# Fails when a source of the core libraries includes a Qt header.
file(GLOB_RECURSE sources ${ROOT}/src/document/* ${ROOT}/src/search/* ${ROOT}/app/pellora-search/* ${ROOT}/src/platform/*.h
     ${ROOT}/src/platform/*.cpp)
# src/platform/qt is the part of the layer that meets the toolkit.
list(FILTER sources EXCLUDE REGEX "/src/platform/qt/")
set(bad "")
foreach(f IN LISTS sources)
  file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]Q")
  if(hits)
    list(APPEND bad "${f}: ${hits}")
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "core sources include Qt headers:\n${bad}")
endif()
message(STATUS "core sources are toolkit-free")
