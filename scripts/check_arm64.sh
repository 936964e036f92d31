#!/usr/bin/env bash
# Installs the arm64 cross compiler when missing and checks that every
# toolkit-free source compiles for arm64: a syntax pass with the project's
# include paths and definitions, taken from a configured tree's compile
# commands (PELLORA_ARM64_BUILD_DIR, default build/arm64-syntax).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh g++-aarch64-linux-gnu
build=${PELLORA_ARM64_BUILD_DIR:-build/arm64-syntax}
cmake -S . -B "$build" -G Ninja -DPELLORA_BUILD_TESTS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
root=$(pwd)
# The core: the platform layer but its Qt part, the byte kernels, the settings,
# the document, the search, and the command-line program.
core="^$root/(src/platform/[^/]+|src/simd/.+|src/settings/.+|src/match/.+|src/document/.+|src/search/.+|app/pellora-search/.+)\.cpp$"
jobs=$(mktemp)
trap 'rm -f "$jobs"' EXIT
while IFS= read -r line; do
  case $line in
    *'"command":'*)
      command=${line#*\"command\": \"}
      command=${command%\",}
      ;;
    *'"file":'*)
      file=${line#*\"file\": \"}
      file=${file%\"*}
      [[ $file =~ $core ]] || continue
      flags=()
      for word in $command; do
        case $word in -I* | -D* | -isystem*) flags+=("$word") ;; esac
      done
      printf '%s\0' "${flags[*]} $file" >>"$jobs"
      ;;
  esac
done <"$build/compile_commands.json"
count=$(tr -cd '\0' <"$jobs" | wc -c)
[ "$count" -gt 0 ] || { echo "check_arm64.sh: no core sources in $build" >&2; exit 1; }
# Each job's words are flags and one file, none holding a blank.
xargs -0 -P "${PELLORA_ARM64_JOBS:-3}" -n 1 sh -c \
  'aarch64-linux-gnu-g++ -std=c++20 -fsyntax-only -Wall -Wextra -Werror $0' <"$jobs"
echo "check_arm64.sh: $count core sources compile for arm64"
