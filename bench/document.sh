#!/usr/bin/env bash
# Installs what is missing, builds the document benchmark in Release and runs
# it. Arguments go to the benchmark (--mb N, --lines N); so does the
# environment (PELLORA_BENCH_MB, PELLORA_BENCH_LINES, TMPDIR; PELLORA_BENCH_BUILD_DIR
# names the build directory).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=${PELLORA_BENCH_BUILD_DIR:-build/bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLORA_BUILD_BENCH=ON \
  -DPELLORA_BUILD_TESTS=OFF
cmake --build "$build" -j "$(nproc)" --target document_bench
exec "$build/bench/document_bench" "$@"
