#!/usr/bin/env bash
# Installs what is missing, builds Pellora and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=${PELLORA_BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLORA_BUILD_TESTS=OFF >/dev/null
# Every program of the tree: pellora-search and cmake --install need them all.
cmake --build "$build" -j "$(nproc)"
exec "$build/app/pellora/pellora" "$@"
