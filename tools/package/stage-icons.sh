#!/usr/bin/env bash
# Copies the program's icons into a hicolor theme folder: each square PNG under packaging/icons at
# its own size, the SVG as the scalable one (the layout tools/install-desktop-entry.sh uses).
# usage: stage-icons.sh <hicolor-dir>
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 <hicolor-dir>" >&2; exit 2; }
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
hicolor=$1
while IFS= read -r -d '' png; do
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" | awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
  [[ "$width" -gt 0 && "$width" -eq "$height" ]] || continue
  mkdir -p "${hicolor}/${width}x${height}/apps"
  cp "$png" "${hicolor}/${width}x${height}/apps/corvid.png"
done < <(find "${root}/packaging/icons" -name '*.png' -print0 | sort -z)
mkdir -p "${hicolor}/scalable/apps"
cp "${root}/packaging/icons/corvid.svg" "${hicolor}/scalable/apps/corvid.svg"
