#!/usr/bin/env bash
# Installs the factory presets' .vstpreset files for the current user into the folder Linux VST3
# hosts read a plug-in's presets from, ~/.vst3/presets/<vendor>/<plug-in>/. A host saves the user's
# own presets there too, so files of other names stay; --uninstall removes only the files of the
# given folder's names (and the folders when that leaves them empty).
# Usage: install-vst3-presets.sh [--uninstall] FOLDER   (the Makefile passes the build's Presets/VST3)
set -euo pipefail

uninstall=0
if [[ "${1:-}" == --uninstall ]]; then
  uninstall=1
  shift
fi
if [[ $# -ne 1 ]]; then
  echo "usage: $0 [--uninstall] FOLDER" >&2
  exit 2
fi

source_folder=${1%/}
shopt -s nullglob
presets=("$source_folder"/*.vstpreset)
if [[ ${#presets[@]} -eq 0 ]]; then
  echo "$source_folder holds no .vstpreset files; build them first" >&2
  exit 1
fi

destination="${HOME}/.vst3/presets/Quarry Lane Systems/Corvid"
if [[ $uninstall -eq 1 ]]; then
  for preset in "${presets[@]}"; do
    rm -f "${destination}/$(basename "$preset")"
  done
  rmdir "$destination" "$(dirname "$destination")" "${HOME}/.vst3/presets" 2>/dev/null || true
  echo "Removed the factory presets from ${destination}"
  exit 0
fi
mkdir -p "$destination"
cp "${presets[@]}" "$destination/"
echo "Installed ${#presets[@]} presets into ${destination}"
