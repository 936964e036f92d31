#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --tests
# The Debian package first, in a Release tree of its own, for its test
# (debian_package); where there is no dpkg-deb that test skips itself.
if command -v dpkg-deb >/dev/null; then bash scripts/package.sh; fi
build=${PELLORA_BUILD_DIR:-build/asan}
# The benchmarks are built too, so a change that breaks them shows here.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLORA_SANITIZE=ON \
  -DPELLORA_BUILD_BENCH=ON -DPELLORA_WERROR=ON \
  -DPELLORA_PACKAGE_DIR="$(realpath -m "${PELLORA_PACKAGE_DIR:-build/package}")"
cmake --build "$build" -j "$(nproc)"
export PELLORA_INI="$(mktemp -d)/PELLORA.INI"
export XDG_RUNTIME_DIR="$(mktemp -d)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

# The core builds off x86 too: a syntax pass of its sources for arm64.
bash scripts/check_arm64.sh

# ThreadSanitizer over the search alone: its tests, then many-threaded
# searches of real trees. The workers share the process's descriptor table
# in this build, which ThreadSanitizer can follow.
tsan=${PELLORA_TSAN_BUILD_DIR:-build/tsan}
cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLORA_TSAN=ON -DPELLORA_WERROR=ON
cmake --build "$tsan" -j "$(nproc)" --target search_tests pellora-search
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
ctest --test-dir "$tsan" --output-on-failure -j "$(nproc)" -L search
for text in mutex pellora_absent_text; do
  for round in 1 2 3 4 5; do
    status=0
    "$tsan/app/pellora-search/pellora-search" -j 15 -e '.c;.h;.cpp' "$text" src /usr/include \
      >/dev/null || status=$?
    # 0: hits, 1: none; anything else is a report or a failure.
    if [ "$status" -gt 1 ]; then
      echo "test.sh: pellora-search under ThreadSanitizer ended with status $status" >&2
      exit 1
    fi
  done
done

# The fuzz targets build and run a few seconds each, so that they keep up
# with the code they drive.
bash fuzz/run.sh "${PELLORA_FUZZ_SECONDS:-5}"
