#!/usr/bin/env bash
# Regenerates every design asset: the panel artwork, lit lamps and readout font in assets/ and the
# program's icons in packaging/icons/. Run it only after changing a generator or
# source/editor/PanelGeometry.h; the build uses the committed files and never runs this.
set -euo pipefail

usage() {
  cat <<USAGE
Usage: tools/assets/generate-all.sh [--output-dir DIR]

Renders assets/panel.jpg, assets/lamp_*.png, assets/readout_font.ttf and the icons in
packaging/icons/ (corvid-*.png, corvid.svg, Corvid.ico), or all of them into DIR.
Installs the Debian packages the generators need when they are missing.
USAGE
}

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out="$here/../../assets"
icons_out="$here/../../packaging/icons"
while [[ $# -gt 0 ]]; do
  case "$1" in
    -h|--help) usage; exit 0 ;;
    --output-dir) out="$2"; icons_out="$2"; shift 2 ;;
    *) usage >&2; exit 2 ;;
  esac
done

packages=(python3 python3-numpy python3-pil python3-fonttools fonts-roboto-unhinted)
"$here/../apt-install-missing.sh" "${packages[@]}"

# Debian's interpreter, which has the packages above (a python3 earlier on PATH may not).
python=/usr/bin/python3
mkdir -p "$out"
"$python" "$here/make_panel.py" --output "$out/panel.jpg"
"$python" "$here/make_lamps.py" --output-dir "$out"
"$python" "$here/make_readout_font.py" --output "$out/readout_font.ttf"
"$python" "$here/make_icons.py" --output-dir "$icons_out"
