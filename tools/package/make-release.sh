#!/usr/bin/env bash
# Everything a release publishes, in <dist-dir>: the Debian package, the Linux archive, the Windows
# installer and archive, the update feed and SHA256SUMS over the artefacts. Packs the builds it is
# given; builds nothing itself.
# usage: make-release.sh <linux-build-dir> <windows-build-dir> <dist-dir> <download-base>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

[[ $# -eq 4 ]] || { echo "usage: $0 <linux-build-dir> <windows-build-dir> <dist-dir> <download-base>" >&2; exit 2; }
tools="$(dirname "${BASH_SOURCE[0]}")"
linux_build=$1 windows_build=$2 download_base=$4
dist=$(absolute_dir "$3")

# A folder of this release only: artefacts of another version or an earlier run go first.
find "$dist" -mindepth 1 -delete
"${tools}/make-deb.sh" "$linux_build" "$dist"
"${tools}/make-linux-tarball.sh" "$linux_build" "$dist"
"${tools}/make-windows-packages.sh" "$windows_build" "$dist"
"${tools}/make-feed.sh" "$dist" "$download_base"
(cd "$dist" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%P\n' | sort | xargs sha256sum) > "${dist}/SHA256SUMS"
echo "Release ${package_version} in ${dist}:"
cat "${dist}/SHA256SUMS"
