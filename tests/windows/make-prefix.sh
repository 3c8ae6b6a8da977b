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

remove_prefix() {
  if [[ -d $prefix ]]; then
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
  fi
}

# Wine's first boot of a prefix now and then fails to load its own kernel32.dll (status c0000135,
# seen once in a CI run; the same boot again succeeds), so a failed boot is tried again from an
# empty folder, up to three times, and every try's output is shown when all fail.
mkdir -p "$(dirname "$prefix")"
: >"$prefix.log"
for try in 1 2 3; do
  remove_prefix
  echo "== wineboot, try ${try}" >>"$prefix.log"
  if /usr/lib/wine/wine64 wineboot --init >>"$prefix.log" 2>&1 && /usr/lib/wine/wineserver --wait \
    && [[ -f $prefix/system.reg ]]; then
    exit 0
  fi
done
echo "wineboot made no prefix in $prefix in three tries:" >&2
cat "$prefix.log" >&2
exit 1
