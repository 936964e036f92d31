#!/usr/bin/env bash
# Installs the Debian packages that building and running Pellora need, when
# missing; with --tests also those of the tests and the benchmarks (GoogleTest,
# Google Benchmark, clang-format, the tests' fonts, Xvfb, ...); and those named
# as arguments. With --print it lists the packages it would see to and
# installs nothing. PELLORA_DEPS_LOG names a file to which each run adds
# that list (the scripts' tests read it).
#   bash scripts/deps.sh [--tests] [--print] [PACKAGE...]
set -euo pipefail
# Qt's CMake files ask for the OpenGL headers; the platform plugins draw the window.
packages=(cmake g++ ninja-build qt6-base-dev qt6-qpa-plugins libgl-dev pkg-config libpcre2-dev libre2-dev libvectorscan-dev)
tests=(libgtest-dev libgmock-dev libbenchmark-dev clang-format fonts-dejavu-core
       fonts-liberation2 xvfb xauth x11-utils poppler-utils)
print=false
while (($#)); do
  case $1 in
    --tests) packages+=("${tests[@]}") ;;
    --print) print=true ;;
    *) packages+=("$1") ;;
  esac
  shift
done
[ -z "${PELLORA_DEPS_LOG:-}" ] || printf '%s\n' "${packages[@]}" >>"$PELLORA_DEPS_LOG"
if $print; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
