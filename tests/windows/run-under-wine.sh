#!/usr/bin/env bash
# Runs one Windows test program in the given Wine prefix on a display of its own: starts Xvfb,
# runs the program, then ends every Windows process left in the prefix and the display.
# usage: run-under-wine.sh <prefix-dir> <program.exe> [arguments...]
set -euo pipefail

if [[ $# -lt 2 ]]; then
  echo "usage: $0 <prefix-dir> <program.exe> [arguments...]" >&2
  exit 2
fi
prefix=$1
shift
[[ -f $prefix/system.reg ]] || { echo "No Wine prefix in $prefix (the prefix test makes it)" >&2; exit 1; }

export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to the given descriptor once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if [[ ! -s $work/display ]]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=:$(head -n1 "$work/display")

# Audio drivers find no sound card here and say so on stderr; the program's own output stays.
/usr/lib/wine/wine64 "$@" 2> >(grep -v '^ALSA lib ' >&2)
