#!/usr/bin/env bash
# Fails when a source file strays from the repository's .clang-format.
set -euo pipefail
cd "$1"
command -v clang-format >/dev/null || { echo "clang-format not installed: skipped"; exit 0; }
find src tests bench fuzz app \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null |
  xargs -0 clang-format --dry-run -Werror
