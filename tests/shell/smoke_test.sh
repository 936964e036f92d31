#!/usr/bin/env bash
# Starts pellora under Xvfb on a file given on its command line, waits for its
# window to show the file, asks it to close and checks that it saved its
# settings, the file among them.
set -euo pipefail
binary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PELLORA_INI=$work/config/PELLORA.INI HOME=$work XDG_CONFIG_HOME=$work/config
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$work/runtime"
printf 'one\ntwo\n' > "$work/notes.txt"
unset QT_QPA_PLATFORM

cat > "$work/session.sh" <<'INNER'
set -euo pipefail
"$1" "$2" &
pid=$!
for _ in $(seq 1 200); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Pellora - .*notes.txt'; then break; fi
  sleep 0.1
done
xwininfo -root -tree | grep -q '"Pellora - .*notes.txt' || { echo "no Pellora window showed the file"; kill $pid; exit 1; }
kill -TERM $pid
wait $pid
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/session.sh" "$binary" "$work/notes.txt"
test -s "$PELLORA_INI" || { echo "PELLORA.INI was not written"; exit 1; }
grep -q '^\[Settings\]' "$PELLORA_INI"
grep -q '^ShowOptions=1' "$PELLORA_INI"
grep -qx "LastFile=$work/notes.txt" "$PELLORA_INI"
echo "pellora opened its window and saved $PELLORA_INI"
