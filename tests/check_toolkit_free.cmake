# Fails when a source of the core libraries includes a Qt header, directly or
# through a header of the user interface.
file(GLOB_RECURSE sources ${ROOT}/src/simd/* ${ROOT}/src/settings/* ${ROOT}/src/match/* ${ROOT}/src/document/* ${ROOT}/src/search/*
     ${ROOT}/app/pellora-search/* ${ROOT}/src/platform/*.h ${ROOT}/src/platform/*.cpp)
# src/platform/qt is the part of the layer that meets the toolkit.
list(FILTER sources EXCLUDE REGEX "/src/platform/qt/")
set(bad "")
foreach(f IN LISTS sources)
  # A Qt header, or a header of a layer that draws (which would bring Qt in).
  file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*([<\"]Q|\"(platform/qt|dialogs|panes|view|shell)/)")
  if(hits)
    list(APPEND bad "${f}: ${hits}")
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "core sources include Qt or user-interface headers:\n${bad}")
endif()
message(STATUS "core sources are toolkit-free")
