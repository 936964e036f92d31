#!/usr/bin/env bash
# scripts/run.sh must leave a tree that the README's other commands can use:
# it builds, starts the window (closed here by a termination signal), and
# afterwards cmake --install finds every program and pellora-search runs. It
# asks only for what building and running need, no test tool.
set -euo pipefail
root=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PELLORA_INI=$work/config/PELLORA.INI HOME=$work XDG_CONFIG_HOME=$work/config
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$work/runtime"
mkdir -p "$build"
build=$(realpath "$build")
program=$build/app/pellora/pellora

PELLORA_DEPS_LOG=$work/deps.log PELLORA_BUILD_DIR=$build bash "$root/scripts/run.sh" >"$work/run.log" 2>&1 &
pid=$!
# run.sh ends by becoming the program, in the same process.
started() { [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$program" ]; }
while kill -0 "$pid" 2>/dev/null && ! started; do sleep 0.2; done
if ! started; then
  wait "$pid" || true
  cat "$work/run.log"
  echo "run.sh did not start $program"
  exit 1
fi
kill -TERM "$pid"
wait "$pid" || true
grep -qx qt6-base-dev "$work/deps.log" || { echo "run.sh asked for no Qt"; exit 1; }
for tool in libgtest-dev libbenchmark-dev clang-format xvfb poppler-utils; do
  if grep -qx "$tool" "$work/deps.log"; then
    echo "run.sh asked for $tool, which only the tests need"
    exit 1
  fi
done

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || {
  cat "$work/install.log"
  echo "cmake --install failed after run.sh"
  exit 1
}
test -x "$work/prefix/bin/pellora"
mkdir "$work/tree"
printf 'a needle here\n' >"$work/tree/hit.txt"
printf 'nothing\n' >"$work/tree/miss.txt"
found=$("$work/prefix/bin/pellora-search" -e .txt needle "$work/tree")
[ "$found" = "$work/tree/hit.txt" ] || { echo "pellora-search printed: $found"; exit 1; }
echo "run.sh built every program; install and pellora-search work"
