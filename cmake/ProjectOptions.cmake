# Warnings and instrumentation for the project's own targets only; third-party
# code (GoogleTest, Google Benchmark) is built and included without them.
add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE -Wall -Wextra -Werror -Wshadow -Wnon-virtual-dtor
                                                  -Wold-style-cast -Wcast-align -Wunused -Wpedantic)

add_library(project_options INTERFACE)
if(PELLORA_SANITIZE)
  target_compile_options(project_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                                                   -fno-omit-frame-pointer)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()
if(PELLORA_FUZZ)
  target_compile_options(project_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()
