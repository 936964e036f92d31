#!/usr/bin/env bash
# Installs what is missing (the peers ripgrep, ugrep and grep, and the kernel
# source), unpacks the kernel tree once into a cache, builds pellora-search
# and the search benchmarks in Release and runs them on the kernel tree and
# /usr/include; the regular expressions' figures on the kernel tree alone.
# Arguments go to every benchmark (--runs N). The environment:
# PELLORA_BENCH_CACHE names the cache (default
# ${XDG_CACHE_HOME:-$HOME/.cache}/pellora-bench), PELLORA_BENCH_BUILD_DIR the
# build directory.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/prepare.sh

kernel_archive=/usr/src/linux-source-6.1.tar.xz

# The tree is complete once the marker is there; a cut-short unpack is redone.
unpack_kernel() {
  local cache=${PELLORA_BENCH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pellora-bench}
  kernel_tree=$cache/linux-source-6.1
  [ -f "$cache/unpacked-linux-source-6.1" ] && [ -d "$kernel_tree" ] && return 0
  [ -f "$kernel_archive" ] || { echo "search.sh: $kernel_archive is missing" >&2; exit 2; }
  mkdir -p "$cache"
  rm -rf "$kernel_tree" "$cache/unpacking"
  mkdir "$cache/unpacking"
  echo "search.sh: unpacking $kernel_archive into $cache"
  xz -d -T0 -c "$kernel_archive" | tar -x -C "$cache/unpacking"
  mv "$cache/unpacking/linux-source-6.1" "$kernel_tree"
  rmdir "$cache/unpacking"
  touch "$cache/unpacked-linux-source-6.1"
}

bash scripts/deps.sh ripgrep ugrep grep linux-source xz-utils
unpack_kernel
bench_build pellora-search
cmake --build "$build" -j "$(nproc)" --target search_bench regex_search_bench search_window_bench
build=$(cd "$build" && pwd)
pellora_search=$build/app/pellora-search/pellora-search

# The kernel tree is named from its cache: grep's --exclude-dir='.*' would
# skip the whole root for a step such as .cache in its path.
cd "$(dirname "$kernel_tree")"
roots=("$(basename "$kernel_tree")" /usr/include)
# The generated tree of the '.' and '!' items' figure is kept beside the kernel's.
export PELLORA_WALK_TREE=${PELLORA_WALK_TREE:-$(dirname "$kernel_tree")/walk-items-tree}
"$build/bench/search_bench" --pellora "$pellora_search" "$@" -- "${roots[@]}"
"$build/bench/regex_search_bench" --pellora "$pellora_search" "$@" -- "${roots[0]}"

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
exec "$build/bench/search_window_bench" --pellora "$pellora_search" "$@" -- "${roots[@]}"
