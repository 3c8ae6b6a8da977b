#!/usr/bin/env bash
# Builds the Windows artefacts from a MinGW Release build folder: the NSIS installer
# Corvid-<version>-windows-x64-setup.exe and the hand-install archive Corvid-<version>-windows-x64.zip.
# The factory presets' .vstpreset files come from a Linux build (its Presets/VST3): the cross build
# cannot run the program that writes them, and their bytes are the same on every system.
# usage: make-windows-packages.sh <windows-build-dir> <dist-dir> <vst3-presets-dir>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

[[ $# -eq 3 ]] || { echo "usage: $0 <windows-build-dir> <dist-dir> <vst3-presets-dir>" >&2; exit 2; }
presets=$3
read_build_and_dist "<windows-build-dir>" "$1" "$2"
compgen -G "${presets}/*.vstpreset" > /dev/null \
  || { echo "error: ${presets} holds no .vstpreset files; build the Linux release first (make build)" >&2; exit 1; }
for input in "${artefacts}/VST3/Corvid.vst3/Contents/x86_64-win/Corvid.vst3" "${artefacts}/Standalone/Corvid.exe"; do
  [[ -e "$input" ]] || { echo "error: ${input} is missing; build ${build} first (make windows)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage="${work}/stage"
mkdir -p "$stage"
cp -R "${artefacts}/VST3/Corvid.vst3" "${artefacts}/Standalone/Corvid.exe" "$stage/"
mkdir "${stage}/presets"
cp "$presets"/*.vstpreset "${stage}/presets/"
sed "s/@VERSION@/${package_version}/g" "${package_root}/packaging/windows/portable/README.txt" > "${stage}/README.txt"
normalise_tree "$stage"

# Add/Remove Programs shows the size in KiB of what the installer puts down.
size_kb=$(find "$stage" -type f ! -name README.txt -printf '%s\n' | awk '{ total += int(($1 + 1023) / 1024) } END { print total }')
IFS=. read -r major minor patch <<< "${package_version%%[-+]*}"
setup="${dist}/Corvid-${package_version}-windows-x64-setup.exe"
makensis -V2 -INPUTCHARSET UTF8 \
  "-DVERSION=${package_version}" "-DVERSION4=${major}.${minor}.${patch}.0" "-DSTAGE=${stage}" \
  "-DICON=${package_root}/packaging/icons/Corvid.ico" "-DSIZE_KB=${size_kb}" "-DOUTFILE=${setup}" \
  "${package_root}/packaging/windows/installer/Corvid.nsi"
touch -d "@${SOURCE_DATE_EPOCH}" "$setup"
echo "Built ${setup}"

# The archive lists its entries in sorted order with the release time, without extra attributes.
archive="${dist}/Corvid-${package_version}-windows-x64.zip"
rm -f "$archive"
(cd "$stage" && find Corvid.vst3 Corvid.exe presets README.txt | sort | zip -q -X -@ "$archive")
touch -d "@${SOURCE_DATE_EPOCH}" "$archive"
echo "Built ${archive}"
