# Sourced by the benchmark scripts: installs what is missing and builds one
# benchmark in Release. PELLORA_BENCH_BUILD_DIR names the build directory.
bench_build() {
  bash scripts/deps.sh --tests
  build=${PELLORA_BENCH_BUILD_DIR:-build/bench}
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLORA_BUILD_BENCH=ON \
    -DPELLORA_BUILD_TESTS=OFF
  cmake --build "$build" -j "$(nproc)" --target "$1"
}

# Builds a benchmark with a window and runs it without a display; the program
# keeps its settings file in its own scratch directory.
bench_run_window() {
  local name=$1
  shift
  bench_build "$name"
  export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
  export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
  exec "$build/bench/$name" "$@"
}
