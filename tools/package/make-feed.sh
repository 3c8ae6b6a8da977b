#!/usr/bin/env bash
# Writes <dist-dir>/feeds/corvid/versions.json, the update feed that announces this release: the
# document the update check fetches from <feed origin>/feeds/corvid/versions.json, offering the
# Windows installer under "windows" and the Debian packages under "linux_deb" (amd64) and
# "linux_deb_arm64". The archives are not AppImages, so the "linux_appimage" keys stay unused.
# usage: make-feed.sh <dist-dir> <download-base>   (links are <download-base>/<artefact file>)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

[[ $# -eq 2 ]] || { echo "usage: $0 <dist-dir> <download-base>" >&2; exit 2; }
dist=$(absolute_dir "$1")
base=${2%/}
# The check accepts only plain http(s) links without spaces, quotes or control characters; refuse
# a base it would reject rather than publish a feed every installed copy ignores.
if [[ ! "$base" =~ ^https?://[A-Za-z0-9._~:/%+-]+$ ]]; then
  echo "error: the download base must be an http(s) address without spaces or quotes, not '${base}'" >&2
  exit 1
fi

mkdir -p "${dist}/feeds/corvid"
cat > "${dist}/feeds/corvid/versions.json" <<JSON
{
  "sku": "corvid",
  "desktop": {
    "version": "${package_version}",
    "downloads": {
      "windows": "${base}/Corvid-${package_version}-windows-x64-setup.exe",
      "linux_deb": "${base}/corvid_${package_version}_amd64.deb",
      "linux_deb_arm64": "${base}/corvid_${package_version}_arm64.deb"
    }
  }
}
JSON
touch -d "@${SOURCE_DATE_EPOCH}" "${dist}/feeds/corvid/versions.json"
echo "Wrote ${dist}/feeds/corvid/versions.json"
