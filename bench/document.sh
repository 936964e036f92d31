#!/usr/bin/env bash
# Installs what is missing, builds the document benchmark in Release and runs
# it. Arguments go to the benchmark (--mb N, --lines N); so does the
# environment (PELLORA_BENCH_MB, PELLORA_BENCH_LINES, TMPDIR; PELLORA_BENCH_BUILD_DIR
# names the build directory).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/prepare.sh
bench_build document_bench
exec "$build/bench/document_bench" "$@"
