#!/usr/bin/env bash
# Builds dist/Corvid-<version>-linux-x86_64.tar.gz: the two plug-in bundles, the standalone program,
# corvid-render, the icons and the menu entry, with a README and an install.sh that puts them
# where `make install` does, the menu entry and icons by the same script (install-desktop-entry.sh).
# usage: make-linux-tarball.sh <build-dir> <dist-dir>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

read_build_and_dist "<build-dir>" "$@"
for input in "${artefacts}/VST3/Corvid.vst3" "${artefacts}/LV2/Corvid.lv2" "${artefacts}/Standalone/Corvid" \
             "${build}/tools/corvid-render"; do
  [[ -e "$input" ]] || { echo "error: ${input} is missing; build ${build} first (Release, with tools)" >&2; exit 1; }
done

name="Corvid-${package_version}-linux-x86_64"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage="${work}/${name}"
mkdir -p "${stage}/share/applications"
cp -R "${artefacts}/VST3/Corvid.vst3" "${artefacts}/LV2/Corvid.lv2" "$stage/"
cp "${artefacts}/Standalone/Corvid" "${build}/tools/corvid-render" "$stage/"
find "$stage" -name '*.so' -exec chmod 0644 {} +
while IFS= read -r -d '' elf; do strip_elf "$elf"; done \
  < <(find "$stage" -type f \( -name '*.so' -o -perm /111 \) -print0)
"$(dirname "${BASH_SOURCE[0]}")/stage-icons.sh" "${stage}/share/icons/hicolor"
cp "${package_root}/packaging/linux/corvid.desktop" "${stage}/share/applications/corvid.desktop"
sed "s/@VERSION@/${package_version}/" "${package_root}/packaging/linux/portable/README" > "${stage}/README"
install -m 0755 "${package_root}/packaging/linux/portable/install.sh" "${stage}/install.sh"
install -m 0755 "${package_root}/tools/install-desktop-entry.sh" "${stage}/install-desktop-entry.sh"

normalise_tree "$stage"
output="${dist}/${name}.tar.gz"
deterministic_tar_gz "$work" "$name" "$output"
echo "Built ${output}"
