#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each one for a while.
#   fuzz/run.sh [SECONDS] [TARGET...]     (or FUZZ_SECONDS=N fuzz/run.sh)
# Corpora grow under build/fuzz/corpus/NAME, crash inputs land in
# build/fuzz/artifacts/NAME/. FUZZ_ARGS adds libFuzzer options (e.g. -jobs=4).
# Exits non-zero when any target crashed.
set -u

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"
seconds="${1:-${FUZZ_SECONDS:-60}}"
shift $(( $# > 0 ? 1 : 0 ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(hit_test_fuzz translate_fuzz document_fuzz settings_fuzz command_line_fuzz dialog_numbers_fuzz
                                 regex_fuzz)

case "$seconds" in
  ''|*[!0-9]*) echo "run.sh: seconds must be a number, not '$seconds'" >&2; exit 2 ;;
esac

install_clang() {
  local packages=()
  command -v clang >/dev/null && command -v clang++ >/dev/null || packages+=(clang)
  compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null ||
    packages+=(libclang-rt-14-dev)
  [ ${#packages[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update && "${sudo[@]}" apt-get install -y "${packages[@]}"
}

install_clang || { echo "run.sh: could not install clang" >&2; exit 2; }

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPELLORA_FUZZ=ON -DPELLORA_BUILD_TESTS=OFF || exit 2

# Undefined behaviour counts as a crash, like an address error.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export ASAN_OPTIONS="detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

declare -A result
failed=0
for target in "${targets[@]}"; do
  if ! cmake --build "$build" --target "$target" -j"$(nproc)"; then
    result[$target]="does not build"
    failed=1
    continue
  fi
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  log="$build/$target.log"
  echo "== $target: ${seconds}s, log in $log"
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" ${FUZZ_ARGS:-} "$corpus" >"$log" 2>&1
  rc=$?
  if [ $rc -eq 0 ]; then
    result[$target]="no crash"
  else
    crash="$(grep -o "Test unit written to .*" "$log" | tail -n 1 | sed 's/Test unit written to //')"
    result[$target]="CRASH (exit $rc) ${crash:-see $log}"
    failed=1
  fi
done

echo
echo "== summary"
for target in "${targets[@]}"; do printf '%-16s %s\n' "$target" "${result[$target]}"; done
exit $failed
