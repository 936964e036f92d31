#!/usr/bin/env bash
# Installs what is missing, builds the translation benchmark in Release and runs it
# without a display. --mb N (or PELLORA_BENCH_MB) sets the file's size in MiB;
# PELLORA_BENCH_BUILD_DIR names the build directory.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/prepare.sh
bench_run_window translate_window "$@"
