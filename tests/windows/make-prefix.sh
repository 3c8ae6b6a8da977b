#!/usr/bin/env bash
# Makes a fresh 64-bit Wine prefix for the Windows tests, replacing any earlier one.
# usage: make-prefix.sh <prefix-dir>
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 <prefix-dir>" >&2
  exit 2
fi
prefix=$1
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko: nothing here uses .NET or the HTML engine, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY

if [[ -d $prefix ]]; then
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
fi
mkdir -p "$(dirname "$prefix")"
/usr/lib/wine/wine64 wineboot --init >"$prefix.log" 2>&1 || { cat "$prefix.log" >&2; exit 1; }
/usr/lib/wine/wineserver --wait
[[ -f $prefix/system.reg ]] || { echo "wineboot made no prefix in $prefix" >&2; cat "$prefix.log" >&2; exit 1; }
