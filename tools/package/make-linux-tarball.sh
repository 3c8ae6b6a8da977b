#!/usr/bin/env bash
# Builds dist/Corvid-<version>-linux-<machine>.tar.gz (x86_64, or aarch64 from the cross build):
# the two plug-in bundles, the factory presets as .vstpreset files, the standalone program,
# corvid-render, the icons and the menu entry, with a README and an install.sh that puts them where
# `make install` does, the presets, menu entry and icons by the same scripts
# (install-vst3-presets.sh, install-desktop-entry.sh).
# usage: make-linux-tarball.sh <build-dir> <dist-dir>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

read_build_and_dist "<build-dir>" "$@"
for input in "${artefacts}/VST3/Corvid.vst3" "${artefacts}/LV2/Corvid.lv2" "${artefacts}/Presets/VST3" \
             "${artefacts}/Standalone/Corvid" "${build}/tools/corvid-render"; do
  [[ -e "$input" ]] || { echo "error: ${input} is missing; build ${build} first (Release, with tools)" >&2; exit 1; }
done
read_architecture "${artefacts}/Standalone/Corvid"

name="Corvid-${package_version}-linux-${machine_arch}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage="${work}/${name}"
mkdir -p "${stage}/share/applications"
cp -R "${artefacts}/VST3/Corvid.vst3" "${artefacts}/LV2/Corvid.lv2" "$stage/"
cp -R "${artefacts}/Presets/VST3" "${stage}/vst3-presets"
# The program by the name it is typed as; the build's file name is the JUCE target's.
cp "${artefacts}/Standalone/Corvid" "${stage}/corvid"
cp "${build}/tools/corvid-render" "$stage/"
find "$stage" -name '*.so' -exec chmod 0644 {} +
while IFS= read -r -d '' elf; do strip_elf "$elf"; done \
  < <(find "$stage" -type f \( -name '*.so' -o -perm /111 \) -print0)
"$(dirname "${BASH_SOURCE[0]}")/stage-icons.sh" "${stage}/share/icons/hicolor"
cp "${package_root}/packaging/linux/corvid.desktop" "${stage}/share/applications/corvid.desktop"
# The title's rule is as long as the title.
sed -e "s/@VERSION@/${package_version}/" -e "s/@ARCHITECTURE@/${arch_title}/" "${package_root}/packaging/linux/portable/README" \
  | awk 'NR == 2 && /^=+$/ { $0 = title; gsub(/./, "=") } { print; title = $0 }' > "${stage}/README"
install -m 0755 "${package_root}/packaging/linux/portable/install.sh" "${stage}/install.sh"
install -m 0755 "${package_root}/tools/install-desktop-entry.sh" "${stage}/install-desktop-entry.sh"
install -m 0755 "${package_root}/tools/install-vst3-presets.sh" "${stage}/install-vst3-presets.sh"

normalise_tree "$stage"
output="${dist}/${name}.tar.gz"
deterministic_tar_gz "$work" "$name" "$output"
echo "Built ${output}"
