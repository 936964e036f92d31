#!/usr/bin/env bash
# Installs what is missing (enscript and ghostscript's ps2pdf, the peers),
# builds the print benchmark in Release and runs it without a display.
# --mb N (or PELLORA_BENCH_MB) scales both documents from their sizes at 1024
# (100,000 lines to print, 10,000,000 to preview); PELLORA_BENCH_BUILD_DIR
# names the build directory.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/prepare.sh

bash scripts/deps.sh enscript ghostscript
bench_run_window print_bench "$@"
