#!/usr/bin/env bash
# Everything a release publishes, in <dist-dir>: the Debian package and the Linux archive for x86-64
# and for arm64, the Windows installer and archive, the update feed and SHA256SUMS over the
# artefacts. Packs the builds it is given; builds nothing itself.
# usage: make-release.sh <linux-build-dir> <linux-arm64-build-dir> <windows-build-dir> <dist-dir> <download-base>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

[[ $# -eq 5 ]] || { echo "usage: $0 <linux-build-dir> <linux-arm64-build-dir> <windows-build-dir> <dist-dir> <download-base>" >&2; exit 2; }
tools="$(dirname "${BASH_SOURCE[0]}")"
linux_build=$1 arm64_build=$2 windows_build=$3 download_base=$5
dist=$(absolute_dir "$4")

# Earlier packages of any version go first, so SHA256SUMS and the folder describe this release
# alone; nothing else in the folder is touched.
find "$dist" -maxdepth 1 -type f \( -name 'corvid_*_amd64.deb' -o -name 'Corvid-*-linux-x86_64.tar.gz' \
  -o -name 'corvid_*_arm64.deb' -o -name 'Corvid-*-linux-aarch64.tar.gz' \
  -o -name 'Corvid-*-windows-x64-setup.exe' -o -name 'Corvid-*-windows-x64.zip' -o -name SHA256SUMS \) -delete
rm -f "${dist}/feeds/corvid/versions.json"
"${tools}/make-deb.sh" "$linux_build" "$dist"
"${tools}/make-linux-tarball.sh" "$linux_build" "$dist"
"${tools}/make-deb.sh" "$arm64_build" "$dist"
"${tools}/make-linux-tarball.sh" "$arm64_build" "$dist"
"${tools}/make-windows-packages.sh" "$windows_build" "$dist" "${linux_build}/Corvid_artefacts/Release/Presets/VST3"
"${tools}/make-feed.sh" "$dist" "$download_base"
artefacts=("corvid_${package_version}_amd64.deb" "Corvid-${package_version}-linux-x86_64.tar.gz"
           "corvid_${package_version}_arm64.deb" "Corvid-${package_version}-linux-aarch64.tar.gz"
           "Corvid-${package_version}-windows-x64-setup.exe" "Corvid-${package_version}-windows-x64.zip")
(cd "$dist" && sha256sum "${artefacts[@]}") > "${dist}/SHA256SUMS"
echo "Release ${package_version} in ${dist}:"
cat "${dist}/SHA256SUMS"
