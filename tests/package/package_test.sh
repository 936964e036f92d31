#!/usr/bin/env bash
# The Debian package: its files and metadata, its validators, and both
# programs run from a scratch root that it is unpacked into.
set -euo pipefail
source_dir=$1
package_dir=$2
skip() {
  echo "skipped: $*"
  exit 77
}
command -v dpkg-deb >/dev/null || skip "dpkg-deb is missing"
debs=("$package_dir"/pellora_*.deb)
[ -e "${debs[0]}" ] || skip "no package in $package_dir (bash scripts/package.sh makes it)"
deb=${debs[0]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
  echo "FAIL: $*"
  status=1
}

version=$(dpkg-deb -f "$deb" Version)
upstream=${version%-*}
project=$(sed -n 's/^project(Pellora VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ "$upstream" = "$project" ] || fail "the package is of version $upstream, the source of $project"

# Exactly these files: a stray install rule (a library, a header) shows too.
share=./usr/share
expected=(./usr/bin/pellora ./usr/bin/pellora-search "$share/applications/pellora.desktop"
          "$share/icons/hicolor/scalable/apps/pellora.svg"
          "$share/metainfo/io.github.pellora.Pellora.metainfo.xml"
          "$share/man/man1/pellora.1.gz" "$share/man/man1/pellora-search.1.gz"
          "$share/doc/pellora/copyright" "$share/doc/pellora/changelog.Debian.gz")
for size in 16 24 32 48 64 128 256; do
  expected+=("$share/icons/hicolor/${size}x${size}/apps/pellora.png")
done
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$work/files"
printf '%s\n' "${expected[@]}" | sort >"$work/expected"
diff -u "$work/expected" "$work/files" || fail "the package's files differ from the list above"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libqt6core6 libqt6widgets6 libvectorscan5 libre2-9 libpcre2-8-0; do
  tr ',' '\n' <<<"$depends" | awk '{ print $1 }' | grep -qx "$lib" || fail "Depends lacks $lib: $depends"
done

# Lintian's errors fail; its warnings are listed.
lintian --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 || true
cat "$work/lintian"
if grep -q '^E:' "$work/lintian"; then fail "lintian reports errors"; fi

root=$work/root
dpkg -x "$deb" "$root"
desktop=$root/usr/share/applications/pellora.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.pellora.Pellora.metainfo.xml" ||
  fail "appstreamcli validate"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon $icon"
command=$(sed -n '0,/^Exec=/s/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$root/usr/bin/$command" ] || fail "the desktop entry runs $command, not in the package"
# Text files only: a folder opened from the file manager is the file manager's.
grep -q '^MimeType=.*inode/directory' "$desktop" && fail "the desktop entry claims folders"
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' \
  "$root/usr/share/metainfo/io.github.pellora.Pellora.metainfo.xml" | head -1)
[ "$release" = "$upstream" ] || fail "the metainfo's newest release is $release"
logged=$(zcat "$root/usr/share/doc/pellora/changelog.Debian.gz" | sed -n '1s/^pellora (\(.*\)).*/\1/p')
[ "$logged" = "$version" ] || fail "the Debian changelog's newest entry is $logged"
for page in pellora pellora-search; do
  warnings=$(zcat "$root/usr/share/man/man1/$page.1.gz" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$page.1: $warnings"
done

search=$root/usr/bin/pellora-search
shown=$("$search" --version) || fail "pellora-search --version failed"
[ "$shown" = "pellora-search $upstream" ] || fail "pellora-search --version printed: $shown"
mkdir "$work/tree"
printf 'a needle here\n' >"$work/tree/hit.txt"
printf 'needle\n' >"$work/tree/new"$'\n'"line.txt"
printf 'nothing\n' >"$work/tree/miss.txt"
"$search" -0 -e .txt needle "$work/tree" >"$work/found" || fail "pellora-search failed"
printf '%s\0' "$work/tree/hit.txt" "$work/tree/new"$'\n'"line.txt" >"$work/wanted"
cmp -s "$work/found" "$work/wanted" || fail "pellora-search -0 printed: $(cat -v "$work/found")"
shown=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/pellora" --version) ||
  fail "pellora --version failed"
[ "$shown" = "pellora $upstream" ] || fail "pellora --version printed: $shown"
for program in pellora pellora-search; do
  if ldd "$root/usr/bin/$program" | grep 'not found'; then fail "$program lacks libraries"; fi
done

[ "$status" -eq 0 ] && echo "the package holds both programs and passes its checks"
exit "$status"
