# The core stays free of the toolkit: the configure step fails when a core
# target reaches Qt through any chain of links, however indirect.

# Sets out to the first chain of links ("a -> b -> Qt6::Widgets") that leads
# from target to a Qt library, or to the empty string when there is none.
function(pellora_qt_chain target out)
  set(stack "${target}")
  set(seen "")
  while(stack)
    list(POP_BACK stack chain)
    string(REGEX REPLACE "^.* -> " "" item "${chain}")
    if(item MATCHES "^Qt|^-lQt|(^|/)libQt[0-9]")
      set(${out} "${chain}" PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET "${item}" OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${item}")
    get_target_property(real "${item}" ALIASED_TARGET)
    if(NOT real)
      set(real "${item}")
    endif()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links "${real}" ${property})
      if(NOT links)
        continue()
      endif()
      foreach(link IN LISTS links)
        if(link MATCHES "^::@")
          continue()  # marks a link made from another directory
        endif()
        if(link MATCHES "^\\$<")
          # A generator expression ($<LINK_ONLY:x>, $<$<CONFIG:Debug>:x>):
          # every name in it may be linked.
          string(REGEX MATCHALL "[-A-Za-z0-9_.+]+(::[-A-Za-z0-9_.+]+)*" names "${link}")
        else()
          set(names "${link}")
        endif()
        foreach(name IN LISTS names)
          list(APPEND stack "${chain} -> ${name}")
        endforeach()
      endforeach()
    endforeach()
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

function(pellora_check_no_qt target)
  pellora_qt_chain(${target} chain)
  if(chain)
    message(FATAL_ERROR "${target} must not link Qt, the core is toolkit-free: ${chain}")
  endif()
endfunction()

# Checks target once the whole tree is configured, so that links added later
# or from other directories count too.
function(pellora_assert_no_qt target)
  # A deferred call reads its arguments when it runs: spell the name in now.
  cmake_language(EVAL CODE
                 "cmake_language(DEFER DIRECTORY \"${CMAKE_SOURCE_DIR}\" CALL pellora_check_no_qt \"${target}\")")
endfunction()
