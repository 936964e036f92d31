#!/usr/bin/env bash
# Installs what is missing, builds a Release tree with Debian's build flags
# and makes the Debian package of it with CPack; prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-dev: dpkg-shlibdeps and dpkg-buildflags; file: CPack finds the programs
# for dpkg-shlibdeps with it; librsvg2-bin draws the icons; the rest check the
# package (tests/package; man-db brings groff).
bash scripts/deps.sh dpkg-dev file librsvg2-bin lintian desktop-file-utils appstream man-db
build=${PELLORA_PACKAGE_DIR:-build/package}
# The build time the program shows is the changelog's, so the same sources
# make the same package.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l packaging/changelog.Debian -STimestamp)}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { echo "$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get "$1")"; }
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLORA_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_CXX_FLAGS="$(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j "${PELLORA_JOBS:-$(nproc)}"
rm -f "$build"/pellora_*.deb
(cd "$build" && cpack -G DEB >cpack.log) || { cat "$build/cpack.log"; exit 1; }
ls "$build"/pellora_*.deb
