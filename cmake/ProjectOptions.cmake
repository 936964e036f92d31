# Warnings and instrumentation for the project's own targets only; third-party
# code (GoogleTest, Google Benchmark) is built and included without them.
add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE -Wall -Wextra -Wshadow -Wnon-virtual-dtor
                                                  -Wold-style-cast -Wcast-align -Wunused -Wpedantic)
# Errors where the code is developed (the test command, CI); a user's build
# must not break on a warning a newer compiler adds.
if(PELLORA_WERROR)
  target_compile_options(project_warnings INTERFACE -Werror)
endif()

add_library(project_options INTERFACE)
if(PELLORA_SANITIZE)
  target_compile_options(project_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                                                   -fno-omit-frame-pointer)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()
if(PELLORA_TSAN)
  if(PELLORA_SANITIZE OR PELLORA_FUZZ)
    message(FATAL_ERROR "PELLORA_TSAN cannot be combined with PELLORA_SANITIZE or PELLORA_FUZZ")
  endif()
  target_compile_options(project_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(project_options INTERFACE -fsanitize=thread)
  # ThreadSanitizer cannot follow a thread's private descriptor table: a
  # descriptor number reused in another table shows as a race.
  target_compile_definitions(project_options INTERFACE PELLORA_SHARED_FD_TABLE)
endif()
if(PELLORA_FUZZ)
  target_compile_options(project_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()
