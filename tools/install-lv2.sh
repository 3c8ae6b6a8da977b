#!/usr/bin/env bash
# Installs the built LV2 bundle for the current user into ~/.lv2, the per-user folder that Linux
# LV2 hosts (Ardour, Carla, Qtractor, Zrythm...) scan. An earlier copy is replaced whole, so no
# file of an older build stays behind in the bundle.
# Usage: install-lv2.sh BUNDLE   (the Makefile passes build/Corvid_artefacts/Release/LV2/Corvid.lv2)
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 BUNDLE" >&2
  exit 2
fi

bundle=${1%/}
name=$(basename "$bundle")
if [[ "$name" != *.lv2 || ! -f "$bundle/manifest.ttl" || ! -f "$bundle/dsp.ttl" ]]; then
  echo "$bundle is not a built LV2 bundle (no manifest.ttl and dsp.ttl in it); build it first" >&2
  exit 1
fi

destination="${HOME}/.lv2"
mkdir -p "$destination"
rm -rf "${destination:?}/${name}"
cp -R "$bundle" "${destination}/"
echo "Installed ${destination}/${name}"
