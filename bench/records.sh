#!/usr/bin/env bash
# Installs what is missing, builds the record commands' benchmark in Release
# and runs it without a display. --mb N (or PELLORA_BENCH_MB) sets the data's
# size in MiB; PELLORA_BENCH_BUILD_DIR names the build directory.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/prepare.sh
bench_build records_bench
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
exec "$build/bench/records_bench" "$@"
